// orvanta-probe: answers pure-core questions so that they can be checked
// against independent references from outside.
//   {"op": "…", …}  →  {"ok": true, "result": …} | {"ok": false, "error": "…"}
#include <iostream>
#include <string>
#include <nlohmann/json.hpp>

#include "probe_registry.h"

using orvanta::probe::Json;

static Json answer(const std::string& line) {
  Json request;
  try {
    request = Json::parse(line);
  } catch (const std::exception& e) {
    return Json{{"ok", false}, {"error", std::string("invalid JSON: ") + e.what()}};
  }
  if (!request.is_object() || !request.contains("op") || !request["op"].is_string()) {
    return Json{{"ok", false}, {"error", "request must be an object with a text \"op\""}};
  }
  const auto name = request["op"].get<std::string>();
  if (name == "ops") {
    Json names = Json::array();
    for (const auto& [op, _] : orvanta::probe::probeOps()) names.push_back(op);
    return Json{{"ok", true}, {"result", names}};
  }
  auto& ops = orvanta::probe::probeOps();
  auto it = ops.find(name);
  if (it == ops.end()) return Json{{"ok", false}, {"error", "unknown op: " + name}};
  try {
    return Json{{"ok", true}, {"result", it->second(request)}};
  } catch (const std::exception& e) {
    return Json{{"ok", false}, {"error", e.what()}};
  }
}

int main() {
  std::ios::sync_with_stdio(false);
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    // Invalid UTF-8 in an answer is replaced rather than aborting the run.
    std::cout << answer(line).dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    std::cout.flush();
  }
  return 0;
}
