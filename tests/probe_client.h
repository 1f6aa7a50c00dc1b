/*
 * Feeds a batch of requests to the probe through a temporary file on its standard input and
 * collects its output lines as parsed JSON, in the order they arrive.
 */
#pragma once
// Runs orvanta-probe as a child process and exchanges one JSON line per call.
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace orvanta::testing {

inline std::vector<nlohmann::ordered_json> runProbe(const std::vector<nlohmann::ordered_json>& requests) {
  char path[] = "/tmp/orvanta-probe-in-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) throw std::runtime_error("mkstemp failed");
  FILE* in = fdopen(fd, "w");
  for (const auto& r : requests) std::fprintf(in, "%s\n", r.dump().c_str());
  std::fclose(in);
  std::string command = std::string("'") + ORVANTA_PROBE_PATH + "' < " + path;
  FILE* out = popen(command.c_str(), "r");
  if (!out) throw std::runtime_error("popen failed");
  std::vector<nlohmann::ordered_json> answers;
  std::string line;
  char buffer[65536];
  while (std::fgets(buffer, sizeof buffer, out)) {
    // fgets stops at a newline or a full buffer, so an answer longer than 65535 characters arrives
    // in pieces; they are joined in line until the newline comes.
    line += buffer;
    if (!line.empty() && line.back() == '\n') {
      answers.push_back(nlohmann::ordered_json::parse(line));
      line.clear();
    }
  }
  pclose(out);
  std::remove(path);
  return answers;
}

}  // namespace orvanta::testing
