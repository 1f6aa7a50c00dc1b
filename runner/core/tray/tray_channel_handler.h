#pragma once

// Answers of the tray channel: the tray content, the run-at-startup entry and
// the program's version.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/channels/codec/standard_codec.h"
#include "runner/core/tray/tray_content.h"

namespace orvanta::runner {

inline constexpr const char* kTrayChannel = "ir.velloria/windows_tray";

// What the tray channel acts on.
class TrayServices {
 public:
  virtual ~TrayServices() = default;
  // True when the icon is in the notification area with the new content.
  virtual bool applyContent(const TrayContent& content) = 0;
  // Whether the run-at-startup entry holds this program's command; nothing
  // when no such command can be made for this program.
  virtual std::optional<bool> startupEnabled() = 0;
  virtual bool setStartupEnabled(bool enabled) = 0;
};

// A build's version text "<name>+<build number>".
struct BuildVersion {
  std::string name;
  std::int32_t code = 0;
  friend bool operator==(const BuildVersion&, const BuildVersion&) = default;
};
// The name is the text before the first "+"; the code the number after it
// (0 when it is missing or not a number that fits 32 bits).
BuildVersion parseBuildVersion(std::string_view text);

channels::MethodReply handleTrayCall(const channels::MethodCall& call, TrayServices& services,
                                     const BuildVersion& version);

}  // namespace orvanta::runner
