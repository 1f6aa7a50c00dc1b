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

std::string requireText(const Json& request, const char* name) {
  const Json& value = requireField(request, name);
  if (!value.is_string()) throw ProbeError(std::string("\"") + name + "\" must be a text");
  return value.get<std::string>();
}

}  // namespace orvanta::probe
