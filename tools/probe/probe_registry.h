#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace orvanta::probe {

using Json = nlohmann::ordered_json;

// An op reads the whole request object and returns the result; it throws
// ProbeError (or any std::exception) for a request it cannot answer.
using ProbeOp = std::function<Json(const Json& request)>;

struct ProbeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::map<std::string, ProbeOp>& probeOps();

// Registers ops from a static object in an ops/*.cpp file:
//   static const orvanta::probe::ProbeRegistrar reg("scrub", &scrubOp);
struct ProbeRegistrar {
  ProbeRegistrar(const std::string& name, ProbeOp op);
};

// Field helpers that throw ProbeError with a clear message.
const Json& requireField(const Json& request, const char* name);
// The field's text; throws when it is absent or not a text.
std::string requireText(const Json& request, const char* name);

// A probe request names its own files; one larger than this is refused.
inline constexpr std::size_t kMaxProbeFileBytes = 64u << 20;
// The file's bytes; throws ProbeError when it cannot be read or is too large.
std::vector<std::uint8_t> readProbeFile(const std::string& path);

}  // namespace orvanta::probe
