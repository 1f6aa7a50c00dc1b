/*
 * Keeps a name-to-op map that static registrars fill before main, and gives ops helpers that turn
 * bad requests into ProbeError.
 */
#include "probe_registry.h"

#include <fstream>
#include <iterator>

namespace orvanta::probe {

std::map<std::string, ProbeOp>& probeOps() {
  // Built on first call, so registrars in other source files can run in any static-initialization
  // order.
  static std::map<std::string, ProbeOp> ops;
  return ops;
}

ProbeRegistrar::ProbeRegistrar(const std::string& name, ProbeOp op) {
  // A repeated name replaces the earlier op.
  probeOps()[name] = std::move(op);
}

const Json& requireField(const Json& request, const char* name) {
  auto it = request.find(name);
  if (it == request.end()) throw ProbeError(std::string("missing field \"") + name + "\"");
  // Refers into the request, so it must not outlive it.
  return *it;
}

std::string requireText(const Json& request, const char* name) {
  const Json& value = requireField(request, name);
  if (!value.is_string()) throw ProbeError(std::string("\"") + name + "\" must be a text");
  return value.get<std::string>();
}

std::vector<std::uint8_t> readProbeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ProbeError("cannot open " + path);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  // Exactly 67108864 bytes still passes.
  if (bytes.size() > kMaxProbeFileBytes) throw ProbeError("file too large: " + path);
  return bytes;
}

}  // namespace orvanta::probe
