#include "probe_registry.h"

namespace orvanta::probe {

std::map<std::string, ProbeOp>& probeOps() {
  static std::map<std::string, ProbeOp> ops;
  return ops;
}

ProbeRegistrar::ProbeRegistrar(const std::string& name, ProbeOp op) {
  probeOps()[name] = std::move(op);
}

const Json& requireField(const Json& request, const char* name) {
  auto it = request.find(name);
  if (it == request.end()) throw ProbeError(std::string("missing field \"") + name + "\"");
  return *it;
}

}  // namespace orvanta::probe
