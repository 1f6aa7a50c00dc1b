#pragma once
// Internal helpers of the prayer settings screens.
//
// runPrayerSettingsSave runs one prayer settings operation for a screen. The
// controller shows the new value at once; when its save fails — or the
// operation cannot even be started, as in a scope without a settings store —
// the failure is reported ("prayer.settings_save_failed") and, while the
// screen's model still exists, `onFailure` runs (the screen shows its snack
// bar). Nothing is thrown: these run inside calls from QML, which must never
// be left by an exception (the engine's bookkeeping on the stack would be
// skipped and later crash it).
//
// screenLanguage is the interface language of the scope, or the default one
// when the settings cannot be read; it never throws either.
#include <functional>

#include <QCoroTask>

#include "core/l10n/app_language.h"
#include "core/state/alive_token.h"

namespace orvanta {
namespace state {
class ProviderContainer;
}

void runPrayerSettingsSave(const std::function<QCoro::Task<void>()>& start, state::AliveToken alive,
                           std::function<void()> onFailure);

AppLanguage screenLanguage(state::ProviderContainer* scope) noexcept;

}  // namespace orvanta
