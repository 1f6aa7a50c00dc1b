#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "core/state/provider_container.h"
#include "features/settings/domain/app_settings.h"

class QQmlEngine;

namespace orvanta {

class LocalizationObject;
class ThemeObject;

// The application settings for QML, and the one place that keeps the
// interface language (Localization) and the theme (Theme: palette,
// brightness, text scale) in step with them. Start-up attaches it to the
// provider scope; until then it shows the defaults and its setters do
// nothing.
//
//   checked: SettingsModel.showOtherCalendars
//   onToggled: SettingsModel.setShowOtherCalendars(checked)
//
// Enumerations travel as their stored texts ("fa", "hijri", "dark",
// "ocean"); an unknown text is ignored with a warning. Setters give false
// when nothing was stored (not attached, an unknown text, a failed write).
class SettingsViewModel : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(SettingsModel)
  QML_SINGLETON
  Q_PROPERTY(bool attached READ attached NOTIFY attachedChanged)
  Q_PROPERTY(QString language READ language NOTIFY settingsChanged)
  Q_PROPERTY(QString primaryCalendar READ primaryCalendar NOTIFY settingsChanged)
  Q_PROPERTY(bool showOtherCalendars READ showOtherCalendars NOTIFY settingsChanged)
  Q_PROPERTY(QString theme READ theme NOTIFY settingsChanged)
  Q_PROPERTY(QString palette READ palette NOTIFY settingsChanged)
  Q_PROPERTY(qreal textScale READ textScale NOTIFY settingsChanged)
  Q_PROPERTY(qreal dayNumberScale READ dayNumberScale NOTIFY settingsChanged)
  Q_PROPERTY(qreal prayerTimeScale READ prayerTimeScale NOTIFY settingsChanged)
  // null when there is no manual correction.
  Q_PROPERTY(QVariant hijriDayOffset READ hijriDayOffset NOTIFY settingsChanged)
  Q_PROPERTY(QVariant hijriOffsetMonthIndex READ hijriOffsetMonthIndex NOTIFY settingsChanged)
  Q_PROPERTY(bool showMoonInScorpio READ showMoonInScorpio NOTIFY settingsChanged)
  Q_PROPERTY(bool autoReceiveOfficialCalendar READ autoReceiveOfficialCalendar NOTIFY settingsChanged)
  // The brightness the "system" theme follows.
  Q_PROPERTY(bool systemDark READ systemDark NOTIFY systemDarkChanged)

 public:
  explicit SettingsViewModel(QObject* parent = nullptr);
  ~SettingsViewModel() override;

  // The engine's instance (created on first use).
  static SettingsViewModel* instance(QQmlEngine& engine);
  // What attaching does to the engine's Localization and Theme.
  enum class InterfaceSync {
    // Applies the settings at once (no animation) and follows every change.
    follow,
    // Leaves them alone: something else (the root application) applies the
    // settings to the interface.
    none,
  };

  // Binds the engine's instance to the scope (which must outlive the
  // engine's use of it).
  static SettingsViewModel* attach(QQmlEngine& engine, state::ProviderContainer& scope,
                                   InterfaceSync sync = InterfaceSync::follow);

  bool attached() const;
  // The scope it is attached to, or null.
  state::ProviderContainer* scope() const { return attached() ? scope_ : nullptr; }
  const AppSettings& settings() const { return settings_; }

  QString language() const;
  QString primaryCalendar() const;
  bool showOtherCalendars() const { return settings_.showOtherCalendars(); }
  QString theme() const;
  QString palette() const;
  qreal textScale() const { return settings_.textScale(); }
  qreal dayNumberScale() const { return settings_.dayNumberScale(); }
  qreal prayerTimeScale() const { return settings_.prayerTimeScale(); }
  QVariant hijriDayOffset() const;
  QVariant hijriOffsetMonthIndex() const;
  bool showMoonInScorpio() const { return settings_.showMoonInScorpio(); }
  bool autoReceiveOfficialCalendar() const { return settings_.autoReceiveOfficialCalendar(); }

  bool systemDark() const { return systemDark_; }
  // Normally taken from the application palette; tests set it.
  void setSystemDark(bool dark);

  Q_INVOKABLE bool setLanguage(const QString& code);
  Q_INVOKABLE bool setPrimaryCalendar(const QString& calendar);
  Q_INVOKABLE bool setShowOtherCalendars(bool value);
  Q_INVOKABLE bool setTheme(const QString& theme);
  Q_INVOKABLE bool setPalette(const QString& palette);
  Q_INVOKABLE bool setTextScale(qreal value);
  Q_INVOKABLE bool setDayNumberScale(qreal value);
  Q_INVOKABLE bool setPrayerTimeScale(qreal value);
  Q_INVOKABLE bool setShowMoonInScorpio(bool value);
  Q_INVOKABLE bool setAutoReceiveOfficialCalendar(bool value);
  // A number (clamped to −3..3) binds the correction to today's lunar month;
  // null or undefined clears it.
  Q_INVOKABLE bool setHijriDayOffset(const QVariant& offset);

 signals:
  void attachedChanged();
  void settingsChanged();
  void systemDarkChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void bind(state::ProviderContainer& scope, LocalizationObject* localization, ThemeObject* theme);
  void receive(const AppSettings& next);
  void applyToInterface(bool animate);
  template <class F>
  bool change(F&& apply);

  AppSettings settings_;
  bool systemDark_ = false;
  state::ProviderContainer* scope_ = nullptr;
  // Closed, and inactive, once the scope is gone.
  state::Subscription subscription_;
  QPointer<LocalizationObject> localization_;
  QPointer<ThemeObject> theme_;
};

}  // namespace orvanta
