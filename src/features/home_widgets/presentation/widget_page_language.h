#pragma once
// The language of the widget pages: the one the interface speaks (the
// engine's localisation, which the root application keeps in step with the
// settings), so a page shows its texts even in a scope without a settings
// store.
//
//   const WidgetLabels labels(widgetPageLanguage(this, scope_));
//   followWidgetPageLanguage(this, [this] { rebuild(); });
#include <functional>

#include <QMetaObject>

#include "core/l10n/app_language.h"

class QObject;

namespace orvanta {

namespace state {
class ProviderContainer;
}

// Outside an engine: the settings' language, else the default one.
AppLanguage widgetPageLanguage(const QObject* page, state::ProviderContainer* scope);

// Runs `slot` on `page` whenever the interface language changes (nothing
// outside an engine).
QMetaObject::Connection followWidgetPageLanguage(QObject* page, std::function<void()> slot);

}  // namespace orvanta
