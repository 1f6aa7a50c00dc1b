/*
 * Finds the language the widget pages speak and lets a page react when it changes; both functions
 * look up the page's QML engine first.
 */
#include "features/home_widgets/presentation/widget_page_language.h"

#include <QObject>
#include <QQmlEngine>
#include <exception>

#include "core/l10n/qml/localization_object.h"
#include "core/state/state.h"
#include "features/settings/application/settings_controller.h"

namespace orvanta {

AppLanguage widgetPageLanguage(const QObject* page, state::ProviderContainer* scope) {
  if (QQmlEngine* engine = qmlEngine(page)) return LocalizationObject::instance(*engine)->language();
  if (scope) {
    try {
      // Reading may throw; the fall-through then ends at the default language.
      return scope->read(settingsControllerProvider).language();
    } catch (const std::exception&) {
      // A scope without a store: the default language.
    }
  }
  return kDefaultAppLanguage;
}

QMetaObject::Connection followWidgetPageLanguage(QObject* page, std::function<void()> slot) {
  QQmlEngine* engine = qmlEngine(page);
  if (!engine) return {};
  // With `page` as context object the connection ends when the page is destroyed.
  return QObject::connect(LocalizationObject::instance(*engine), &LocalizationObject::languageChanged, page,
                          std::move(slot));
}

}  // namespace orvanta
