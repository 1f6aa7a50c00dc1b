/*
 * Connects the settings controller with QML, the interface language and the theme. Setters check
 * their text or number and go through change() to the controller without touching the local copy.
 * The new value comes back through the subscription into receive(), which stores it, applies it to
 * the interface and then signals QML. bind() has to run first; until then setters log a warning
 * and return false. A change of the desktop palette enters separately, through the event filter,
 * and matters to the theme only while it follows the system.
 */
#include "features/settings/presentation/settings_view_model.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QQmlComponent>
#include <QQmlEngine>

#include "core/design_system/qml/theme_object.h"
#include "core/l10n/qml/localization_object.h"
#include "features/settings/application/settings_controller.h"

namespace orvanta {

namespace {

// Passes the length along because a string_view need not end in a zero byte.
QString latin1(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

QVariant optionalInt(std::optional<int> value) { return value ? QVariant(*value) : QVariant(); }

// Qt 6.4 has no colour-scheme hint; a dark window colour in the application
// palette is what the desktop's dark mode gives.
bool paletteIsDark() {
  // Without a GUI application there is no palette to ask, as in a console test; a missing
  // application object also ends here.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  // Lightness runs from 0 to 255, so 128 splits it in the middle.
  return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

}  // namespace

SettingsViewModel::SettingsViewModel(QObject* parent) : QObject(parent), systemDark_(paletteIsDark()) {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

SettingsViewModel::~SettingsViewModel() = default;

SettingsViewModel* SettingsViewModel::instance(QQmlEngine& engine) {
  // The module's types are registered when it is first imported, and start-up
  // attaches before the first page is loaded. Asking for a type id of a
  // module that was never imported would keep it from registering, so import
  // it first.
  QQmlComponent importer(&engine);
  importer.setData("import QtQml\nimport Orvanta\nQtObject {}", QUrl(QStringLiteral("qrc:/orvanta_types.qml")));
  if (importer.isError()) qWarning().noquote() << "settings.qml_import_failed:" << importer.errorString();
  return engine.singletonInstance<SettingsViewModel*>(qmlTypeId("Orvanta", 1, 0, "SettingsModel"));
}

// With InterfaceSync::follow the settings also drive the engine's language and theme objects.
// Otherwise both are passed as null and applyToInterface() leaves the interface untouched, while
// the properties still follow the scope.
SettingsViewModel* SettingsViewModel::attach(QQmlEngine& engine, state::ProviderContainer& scope,
                                             InterfaceSync sync) {
  SettingsViewModel* model = instance(engine);
  if (sync == InterfaceSync::follow) {
    model->bind(scope, LocalizationObject::instance(engine), ThemeObject::instance(engine));
  } else {
    model->bind(scope, nullptr, nullptr);
  }
  return model;
}

void SettingsViewModel::bind(state::ProviderContainer& scope, LocalizationObject* localization, ThemeObject* theme) {
  scope_ = &scope;
  localization_ = localization;
  theme_ = theme;
  // Assigning here replaces the subscription of an earlier bind().
  subscription_ = scope.listen(settingsControllerProvider,
                               [this](const AppSettings*, const AppSettings& next) { receive(next); });
  // The starting value is read directly and applied without animation, so the first page does not
  // fade from the default theme to the chosen one.
  settings_ = scope.read(settingsControllerProvider);
  applyToInterface(false);
  emit settingsChanged();
  emit attachedChanged();
}

// scope_ is a plain pointer and is not cleared when its scope goes away; the subscription turning
// inactive is what shows that. Check this before using scope_.
bool SettingsViewModel::attached() const { return scope_ && subscription_.active(); }

void SettingsViewModel::receive(const AppSettings& next) {
  // Compares all fields, so a notification without a real change starts no animation and sends no
  // signal.
  if (next == settings_) return;
  settings_ = next;
  // Runs before the signal, so handlers of settingsChanged already find the new language in place.
  applyToInterface(true);
  emit settingsChanged();
}

void SettingsViewModel::applyToInterface(bool animate) {
  // Language and theme are independent: either object may be null and the other is still updated.
  if (localization_) localization_->setLanguage(settings_.language());
  if (!theme_) return;
  // An explicit dark choice wins whatever the desktop says; the system choice is dark only while
  // systemDark_ is true; light is light in both cases.
  const bool dark = settings_.theme() == ThemePreference::dark ||
                    (settings_.theme() == ThemePreference::system && systemDark_);
  const Brightness brightness = dark ? Brightness::dark : Brightness::light;
  if (animate) {
    theme_->animateTo(settings_.palette(), brightness);
  } else {
    theme_->applyImmediately(settings_.palette(), brightness);
  }
  // The desktop has no text scale of its own: the user's factor is the whole
  // of it.
  theme_->setTextScale(effectiveTextScale(1.0, settings_.textScale()));
}

void SettingsViewModel::setSystemDark(bool dark) {
  if (dark == systemDark_) return;
  systemDark_ = dark;
  emit systemDarkChanged();
  // With an explicit light or dark choice the desktop's mode cannot alter the brightness, so there
  // is nothing to apply again.
  if (settings_.theme() == ThemePreference::system) applyToInterface(true);
}

bool SettingsViewModel::eventFilter(QObject* watched, QEvent* event) {
  // A filter on the application object also sees events meant for other objects, so the watched
  // check limits the work to the application's own palette event.
  if (event->type() == QEvent::ApplicationPaletteChange && watched == QCoreApplication::instance()) {
    setSystemDark(paletteIsDark());
  }
  // The event is passed on, not consumed, so the application still handles its palette change.
  return QObject::eventFilter(watched, event);
}

QString SettingsViewModel::language() const { return latin1(languageCode(settings_.language())); }
QString SettingsViewModel::primaryCalendar() const { return latin1(calendarSystemName(settings_.primaryCalendar())); }
QString SettingsViewModel::theme() const { return latin1(themePreferenceKey(settings_.theme())); }
QString SettingsViewModel::palette() const { return latin1(paletteKey(settings_.palette())); }
QVariant SettingsViewModel::hijriDayOffset() const { return optionalInt(settings_.hijriDayOffset()); }
QVariant SettingsViewModel::hijriOffsetMonthIndex() const { return optionalInt(settings_.hijriOffsetMonthIndex()); }

// The one way from the setters to the controller. It refuses while nothing is attached, which
// keeps scope_ from being dereferenced too early, and otherwise returns the controller's own
// result.
template <class F>
bool SettingsViewModel::change(F&& apply) {
  if (!attached()) {
    qWarning("settings.not_attached: a setting was changed before start-up attached the settings");
    return false;
  }
  return apply(scope_->read(settingsControllerProvider.notifier()));
}

bool SettingsViewModel::setLanguage(const QString& code) {
  // Only the exact codes: the stored text is the code itself.
  const std::string text = code.toStdString();
  for (AppLanguage language : kAppLanguages) {
    if (languageCode(language) == text) {
      return change([language](SettingsController& c) { return c.setLanguage(language); });
    }
  }
  qWarning().noquote() << "settings.unknown_language:" << code;
  return false;
}

bool SettingsViewModel::setPrimaryCalendar(const QString& calendar) {
  const auto system = calendarSystemFromName(calendar.toStdString());
  if (!system) {
    qWarning().noquote() << "settings.unknown_calendar:" << calendar;
    return false;
  }
  // The optional is copied into the lambda after the check above, so dereferencing it there is
  // valid.
  return change([system](SettingsController& c) { return c.setPrimaryCalendar(*system); });
}

bool SettingsViewModel::setShowOtherCalendars(bool value) {
  return change([value](SettingsController& c) { return c.setShowOtherCalendars(value); });
}

bool SettingsViewModel::setTheme(const QString& theme) {
  const auto preference = tryParseThemePreference(theme.toStdString());
  if (!preference) {
    qWarning().noquote() << "settings.unknown_theme:" << theme;
    return false;
  }
  return change([preference](SettingsController& c) { return c.setTheme(*preference); });
}

bool SettingsViewModel::setPalette(const QString& palette) {
  const auto id = tryParsePaletteId(palette.toStdString());
  if (!id) {
    qWarning().noquote() << "settings.unknown_palette:" << palette;
    return false;
  }
  return change([id](SettingsController& c) { return c.setPalette(*id); });
}

// Has no range check of its own: an AppSettings built from the value clamps it, so 2.0 ends as
// 1.6.
bool SettingsViewModel::setTextScale(qreal value) {
  return change([value](SettingsController& c) { return c.setTextScale(value); });
}

bool SettingsViewModel::setDayNumberScale(qreal value) {
  return change([value](SettingsController& c) { return c.setDayNumberScale(value); });
}

bool SettingsViewModel::setPrayerTimeScale(qreal value) {
  return change([value](SettingsController& c) { return c.setPrayerTimeScale(value); });
}

bool SettingsViewModel::setShowMoonInScorpio(bool value) {
  return change([value](SettingsController& c) { return c.setShowMoonInScorpio(value); });
}

bool SettingsViewModel::setAutoReceiveOfficialCalendar(bool value) {
  return change([value](SettingsController& c) { return c.setAutoReceiveOfficialCalendar(value); });
}

bool SettingsViewModel::setHijriDayOffset(const QVariant& offset) {
  // Left empty for null or undefined, which clears the manual correction.
  std::optional<int> value;
  if (offset.isValid() && !offset.isNull()) {
    bool ok = false;
    const double number = offset.toDouble(&ok);
    if (!ok || !std::isfinite(number)) {
      qWarning().noquote() << "settings.invalid_hijri_offset:" << offset.toString();
      return false;
    }
    // Rounds and clamps while still a double, since converting a double beyond int's range is
    // undefined. 2.4 becomes 2, −2.5 becomes −3 and 1e12 becomes 3.
    value = int(std::clamp(std::round(number), -double(AppSettings::kMaxHijriOffset),
                           double(AppSettings::kMaxHijriOffset)));
  }
  return change([value](SettingsController& c) { return c.setHijriDayOffset(value); });
}

}  // namespace orvanta
