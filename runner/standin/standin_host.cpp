#include "runner/standin/standin_host.h"

namespace orvanta::runner {

StandinHost::StandinHost(channels::BinaryMessenger& messenger, std::string versionName, std::int32_t versionCode)
    : tray_(messenger, "ir.velloria/windows_tray"),
      // The version text is shown up to its first "+" (build metadata).
      versionName_(versionName.substr(0, versionName.find('+'))),
      versionCode_(versionCode) {
  tray_.setMethodCallHandler([this](const channels::MethodCall& call, channels::MethodResponder out) {
    if (call.method == "version") {
      return out.success(channels::EncodableMap{{"name", versionName_}, {"code", versionCode_}});
    }
    out.notImplemented();
  });
}

StandinHost::~StandinHost() { tray_.setMethodCallHandler({}); }

}  // namespace orvanta::runner
