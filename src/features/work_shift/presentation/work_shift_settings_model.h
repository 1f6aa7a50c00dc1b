#pragma once
// The work-shift settings screen's state and actions: the calendar switch,
// the start date in the primary calendar, the preset list and the custom
// cycle. Every action goes through WorkShiftController at once; a failed
// write keeps the new state (as the controller does), is reported as
// "work_shift.save_failed" and announced with saveFailed().
//
//   WorkShiftSettingsModel { id: rota; onSaveFailed: snack.show(…) }
//   ThemedSwitch { checked: rota.enabled; onToggled: rota.setEnabled(checked) }
//
// The start-date wheel offers only the years whose months every calendar can
// convert (MonthBounds); a date at the ends of that range is clamped into it.
#include <vector>

#include <QObject>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "core/state/provider_container.h"
#include "features/work_shift/presentation/work_shift_custom_days_model.h"

namespace orvanta {

class WorkShiftSettingsModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
  Q_PROPERTY(bool hasStartDate READ hasStartDate NOTIFY changed)
  // "yyyy-MM-dd", empty without a start date.
  Q_PROPERTY(QString startDateIso READ startDateIso NOTIFY changed)
  // The start date in the primary calendar, written out; empty without one.
  Q_PROPERTY(QString startDateText READ startDateText NOTIFY changed)
  Q_PROPERTY(QString presetId READ presetId NOTIFY changed)
  Q_PROPERTY(bool isCustom READ isCustom NOTIFY changed)
  // [{id, none, runs: [{kind, count, label}], accessibleLabel}], 45 entries.
  Q_PROPERTY(QVariantList presets READ presets NOTIFY changed)
  // [{index, kind, name}], one per day of the custom cycle.
  Q_PROPERTY(QVariantList customDays READ customDays NOTIFY changed)
  // The same days as a list model (roles dayIndex, kind, name), for the
  // screen's rows, which are made only while in view.
  Q_PROPERTY(QAbstractListModel* customDayModel READ customDayModel CONSTANT)
  // False once the cycle has its longest length.
  Q_PROPERTY(bool canAddDay READ canAddDay NOTIFY changed)
  // The short labels of the four kinds, in kind order.
  Q_PROPERTY(QStringList kindShortLabels READ kindShortLabels NOTIFY changed)
  // The primary calendar (a CalendarSystem) and its name ("persian", …).
  Q_PROPERTY(int system READ system NOTIFY calendarChanged)
  Q_PROPERTY(QString systemName READ systemName NOTIFY calendarChanged)
  Q_PROPERTY(QStringList monthNames READ monthNames NOTIFY calendarChanged)
  // The first and last years the wheel may offer.
  Q_PROPERTY(int yearLowest READ yearLowest NOTIFY calendarChanged)
  Q_PROPERTY(int yearHighest READ yearHighest NOTIFY calendarChanged)

 public:
  explicit WorkShiftSettingsModel(QObject* parent = nullptr);
  ~WorkShiftSettingsModel() override;

  void classBegin() override {}
  void componentComplete() override;
  void bind(state::ProviderContainer& scope);

  bool enabled() const { return enabled_; }
  bool hasStartDate() const { return !startDateIso_.isEmpty(); }
  QString startDateIso() const { return startDateIso_; }
  QString startDateText() const { return startDateText_; }
  QString presetId() const { return presetId_; }
  bool isCustom() const { return presetId_ == QLatin1String("custom"); }
  QVariantList presets() const { return presets_; }
  QVariantList customDays() const { return customDays_; }
  QAbstractListModel* customDayModel() { return &customDayModel_; }
  bool canAddDay() const;
  QStringList kindShortLabels() const { return kindShortLabels_; }
  int system() const { return system_; }
  QString systemName() const { return systemName_; }
  QStringList monthNames() const { return monthNames_; }
  int yearLowest() const { return yearLowest_; }
  int yearHighest() const { return yearHighest_; }

  Q_INVOKABLE void setEnabled(bool enabled);
  Q_INVOKABLE void setPreset(const QString& id);
  Q_INVOKABLE void addCustomDay();
  Q_INVOKABLE void setCustomDay(int index, int kind);
  Q_INVOKABLE void removeCustomDay(int index);
  // Makes the shown custom cycle the active one.
  Q_INVOKABLE void useCustomPattern();
  // A day of the primary calendar; a day beyond the month's length is the
  // month's last day, a month outside the range its nearest end.
  Q_INVOKABLE void setStartDate(int year, int month, int day);

  // The wheel's date in the primary calendar: the start date, else the
  // device's today. {year, month, day}
  Q_INVOKABLE QVariantMap wheelSeed() const;
  // The same day as "yyyy-MM-dd" (the wheel compares it with startDateIso).
  Q_INVOKABLE QString isoOf(int year, int month, int day) const;
  Q_INVOKABLE int monthLength(int year, int month) const;
  // Whether every day of the month converts in all calendars.
  Q_INVOKABLE bool inRange(int year, int month) const;
  // In the calendar's digits.
  Q_INVOKABLE QString numberLabel(int n) const;

 signals:
  void changed();
  void calendarChanged();
  void saveFailed();

 private:
  template <class Action>
  void run(Action action);
  void refresh();
  void refreshCalendar();
  QVariantMap wheelSeedOrThrow() const;
  QString isoOfOrThrow(int year, int month, int day) const;

  state::ProviderContainer* scope_ = nullptr;
  std::vector<state::Subscription> subscriptions_;
  bool enabled_ = true;
  QString startDateIso_;
  QString startDateText_;
  QString presetId_;
  QVariantList presets_;
  QVariantList customDays_;
  WorkShiftCustomDaysModel customDayModel_;
  QStringList kindShortLabels_;
  int system_ = 0;
  QString systemName_;
  QStringList monthNames_;
  int yearLowest_ = 1;
  int yearHighest_ = 1;
};

}  // namespace orvanta
