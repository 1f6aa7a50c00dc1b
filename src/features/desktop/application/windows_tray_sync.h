#pragma once

// Keeps the native tray icon in step with the tray mode, the interface
// language and today's date, over "ir.velloria/windows_tray":
//
//   scope.read(windowsTraySyncProvider);   // the root keeps it alive all run
//
// Reading the sync installs this side's handler for the host's calls
// ("clockChanged" makes today be read again) and publishes the current
// content at once and every changed content after it ("setContent"). A
// failed publish is reported as "windows.tray_failed" and not retried: the
// next change sends again.

#include <memory>

#include "core/state/providers.h"
#include "features/desktop/domain/windows_tray_content.h"

namespace orvanta {

inline constexpr const char* kWindowsTrayChannel = "ir.velloria/windows_tray";

// The content for the current mode, language and (in calendar modes) day.
extern const state::Provider<WindowsTrayContent> windowsTrayContentProvider;

// Holds the channel while the synchronisation runs.
class WindowsTraySync;
extern const state::Provider<std::shared_ptr<WindowsTraySync>> windowsTraySyncProvider;

}  // namespace orvanta
