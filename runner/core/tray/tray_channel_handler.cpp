/*
 * Dispatches tray channel calls by method name to the services and turns their outcome into a
 * reply. Arguments are checked before a service is called, and a refusal by the service becomes an
 * error code for the caller. The version arrives already parsed and is just repeated back.
 */
#include "runner/core/tray/tray_channel_handler.h"

#include <limits>

namespace orvanta::runner {

using channels::EncodableMap;
using channels::EncodableValue;
using channels::MethodReply;

// Fills in the name first and returns early with code 0 on a bad number, so "1.4+2x" still yields
// the name 1.4.
BuildVersion parseBuildVersion(std::string_view text) {
  const auto plus = text.find('+');
  BuildVersion v{std::string(text.substr(0, plus)), 0};
  if (plus == std::string_view::npos) return v;
  const auto digits = text.substr(plus + 1);
  if (digits.empty()) return v;
  std::int64_t code = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return v;
    code = code * 10 + (c - '0');
    // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
    if (code > std::numeric_limits<std::int32_t>::max()) return v;
  }
  v.code = static_cast<std::int32_t>(code);
  return v;
}

MethodReply handleTrayCall(const channels::MethodCall& call, TrayServices& services, const BuildVersion& version) {
  const std::string& m = call.method;
  if (m == "startupEnabled") {
    const auto enabled = services.startupEnabled();
    // No answer from the service becomes null, which the caller can tell from false.
    return MethodReply::success(enabled ? EncodableValue(*enabled) : EncodableValue());
  }
  if (m == "setStartupEnabled") {
    const auto* enable = call.arguments.asBool();
    if (enable && services.setStartupEnabled(*enable)) return MethodReply::success();
    return MethodReply::error("startup_unavailable", "Windows could not update the startup entry.");
  }
  if (m == "version") {
    return MethodReply::success(EncodableMap{{"name", version.name}, {"code", EncodableValue(version.code)}});
  }
  if (m == "setContent") {
    const auto content = readTrayContent(call.arguments);
    if (!content) return MethodReply::error("invalid_arguments", "Expected tray content.");
    if (!services.applyContent(*content)) {
      return MethodReply::error("tray_unavailable", "Windows could not display the tray icon.");
    }
    return MethodReply::success();
  }
  return MethodReply::notImplemented();
}

}  // namespace orvanta::runner
