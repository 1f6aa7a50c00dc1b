#pragma once

// The user's choice of what the tray icon shows. Stored under
// "windows.tray.mode"; while that key is absent the legacy key
// "settings.windowsTrayMode" is read (never written or removed here).

#include <QCoroTask>

#include "core/state/notifier.h"
#include "features/desktop/domain/windows_tray_mode.h"

namespace orvanta {

inline constexpr const char* kWindowsTrayModeKey = "windows.tray.mode";
inline constexpr const char* kLegacyWindowsTrayModeKey = "settings.windowsTrayMode";

class WindowsTrayModeController : public state::Notifier<WindowsTrayMode> {
 public:
  WindowsTrayMode build(state::Ref ref) override;

  // The state changes at once; the write follows. A write that does not
  // persist leaves the mode in effect for this run only.
  QCoro::Task<void> select(WindowsTrayMode mode);
};

inline const state::NotifierProvider<WindowsTrayModeController> windowsTrayModeProvider{"windowsTrayModeProvider"};

}  // namespace orvanta
