#pragma once
// The reminder editor for QML: creates or edits one personal event and,
// when opened for one occurrence of a series, saves or deletes either that
// occurrence or the whole series. Everything is read once when the editor
// opens; edits live here until Save. The screen closes itself on
// closeRequested, after a successful write.
//
//   ReminderEditorModel { id: editor; Component.onCompleted: open(screen.routeArguments) }
//   onClicked: {                       // Save
//       const step = editor.prepareSave(titleField.text)
//       if (step === "askScope") scopeDialog.open()
//       else if (step === "ready") editor.save(titleField.text, notesField.text, "wholeSeries")
//   }
//
// Choices arrive as numbers or names ("persian", "weekly", "skip",
// "thisOnly"); an unknown name is ignored.
#include <optional>
#include <vector>

#include <QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "core/calendar/calendar_converter.h"
#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/state/provider_container.h"
#include "features/reminders/domain/reminder.h"

namespace orvanta {

class ReminderEditorModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(bool opened READ opened NOTIFY changed)
  Q_PROPERTY(bool isNew READ isNew NOTIFY changed)
  Q_PROPERTY(bool notFound READ notFound NOTIFY changed)
  Q_PROPERTY(bool existing READ existing NOTIFY changed)
  Q_PROPERTY(bool occurrenceEdit READ occurrenceEdit NOTIFY changed)
  // False for the stand-alone replacement of one occurrence of a series.
  Q_PROPERTY(bool showRepeat READ showRepeat NOTIFY changed)
  Q_PROPERTY(QString initialTitle READ initialTitle NOTIFY changed)
  Q_PROPERTY(QString initialNotes READ initialNotes NOTIFY changed)
  Q_PROPERTY(QString occurrenceBanner READ occurrenceBanner NOTIFY changed)
  // The date: its calendar's name, its fields and what the fields offer,
  // each choice as {value, label}.
  Q_PROPERTY(QString calendar READ calendar NOTIFY changed)
  Q_PROPERTY(int day READ day NOTIFY changed)
  Q_PROPERTY(int month READ month NOTIFY changed)
  Q_PROPERTY(int year READ year NOTIFY changed)
  Q_PROPERTY(QVariantList calendarChoices READ calendarChoices NOTIFY changed)
  Q_PROPERTY(QVariantList dayChoices READ dayChoices NOTIFY changed)
  Q_PROPERTY(QVariantList monthChoices READ monthChoices NOTIFY changed)
  Q_PROPERTY(QVariantList yearChoices READ yearChoices NOTIFY changed)
  Q_PROPERTY(QString dateFooter READ dateFooter NOTIFY changed)
  // The time of day; all day when there is none.
  Q_PROPERTY(bool allDay READ allDay NOTIFY changed)
  Q_PROPERTY(int hour READ hour NOTIFY changed)
  Q_PROPERTY(int minute READ minute NOTIFY changed)
  Q_PROPERTY(QString timeText READ timeText NOTIFY changed)
  // [{daysBefore, hour, minute, title, timeText}] in the order added.
  Q_PROPERTY(QVariantList alerts READ alerts NOTIFY changed)
  // The time a new alert starts at: the event's, or 08:00 all day.
  Q_PROPERTY(int defaultAlertHour READ defaultAlertHour NOTIFY changed)
  Q_PROPERTY(int defaultAlertMinute READ defaultAlertMinute NOTIFY changed)
  Q_PROPERTY(QString frequency READ frequency NOTIFY changed)
  Q_PROPERTY(QVariantList frequencies READ frequencies NOTIFY changed)
  Q_PROPERTY(int interval READ interval NOTIFY changed)
  Q_PROPERTY(QString intervalLabel READ intervalLabel NOTIFY changed)
  // [{iso, label, tooltip, selected}] in the language's weekday order.
  Q_PROPERTY(QVariantList weekdays READ weekdays NOTIFY changed)
  Q_PROPERTY(bool policyVisible READ policyVisible NOTIFY changed)
  Q_PROPERTY(QString policy READ policy NOTIFY changed)
  Q_PROPERTY(bool hasCount READ hasCount NOTIFY changed)
  Q_PROPERTY(int count READ count NOTIFY changed)
  // "After {count} times" with the count, or 10 when there is none.
  Q_PROPERTY(QString countLabel READ countLabel NOTIFY changed)
  Q_PROPERTY(int colorIndex READ colorIndex NOTIFY changed)
  Q_PROPERTY(QVariantList colors READ colors CONSTANT)
  Q_PROPERTY(bool eventEnabled READ eventEnabled NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  // The stored event as a calendar file would carry it: {uid, title,
  // description, start (ISO text), allDay}; empty for a new event.
  Q_PROPERTY(QVariantMap exportValue READ exportValue NOTIFY changed)

 public:
  static constexpr int kMaxStep = 999;
  static constexpr int kCountStart = 10;

  explicit ReminderEditorModel(QObject* parent = nullptr);
  ~ReminderEditorModel() override;

  void classBegin() override {}
  void componentComplete() override;
  void bind(state::ProviderContainer& scope);

  // Reads the event and the day once: {isNew, id, date, occurrence}.
  Q_INVOKABLE void open(const QVariantMap& routeArguments);

  Q_INVOKABLE void chooseCalendar(const QString& calendar);
  Q_INVOKABLE void chooseDay(int day);
  Q_INVOKABLE void chooseMonth(int month);
  Q_INVOKABLE void chooseYear(int year);
  // Off sets 09:00.
  Q_INVOKABLE void setAllDay(bool allDay);
  Q_INVOKABLE void setTime(int hour, int minute);
  // {daysBefore, hour, minute} of the alert at `index`.
  Q_INVOKABLE QVariantMap alertAt(int index) const;
  // Puts the alert at `index` (-1 appends). Nothing happens when it equals
  // the edited alert; an alert equal to another one is refused with the
  // message signal. True when the list changed.
  Q_INVOKABLE bool putAlert(int index, int daysBefore, int hour, int minute);
  Q_INVOKABLE void removeAlert(int index);
  Q_INVOKABLE void setFrequency(const QString& frequency);
  Q_INVOKABLE void stepInterval(int delta);
  Q_INVOKABLE void toggleWeekday(int isoWeekday);
  Q_INVOKABLE void setPolicy(const QString& policy);
  // On starts at 10 when there was no count and keeps a count otherwise.
  Q_INVOKABLE void setHasCount(bool on);
  Q_INVOKABLE void stepCount(int delta);
  Q_INVOKABLE void setColorIndex(int index);
  Q_INVOKABLE void setEventEnabled(bool enabled);

  // What Save does next: "busy", "titleMissing", "ruleRejected" (the snack
  // bar is announced), "askScope" or "ready". A rule is rejected for a day
  // its calendar lacks, for an interval or count outside 1..999 (a stored
  // one is shown as stored, never clamped), and for a start after the stored
  // series' end date (the editor has no control for that date, and dropping
  // it would make the series endless).
  Q_INVOKABLE QString prepareSave(const QString& title);
  // Writes the event; `scope` is "thisOnly" or "wholeSeries".
  Q_INVOKABLE void save(const QString& title, const QString& notes, const QString& scope);
  // "thisOnly" removes the occurrence; "wholeSeries" the event and its
  // split-off events (the screen has asked for confirmation).
  Q_INVOKABLE void deleteEvent(const QString& scope);

  bool opened() const { return opened_; }
  bool isNew() const { return isNew_; }
  bool notFound() const { return notFound_; }
  bool existing() const { return existing_.has_value(); }
  bool occurrenceEdit() const;
  bool showRepeat() const { return !(existing_ && existing_->seriesId); }
  QString initialTitle() const;
  QString initialNotes() const;
  QString occurrenceBanner() const;
  QString calendar() const;
  int day() const { return date_.day(); }
  int month() const { return date_.month(); }
  int year() const { return date_.year(); }
  QVariantList calendarChoices() const;
  QVariantList dayChoices() const;
  QVariantList monthChoices() const;
  QVariantList yearChoices() const;
  QString dateFooter() const;
  bool allDay() const { return !time_.has_value(); }
  int hour() const { return time_ ? time_->hour() : 9; }
  int minute() const { return time_ ? time_->minute() : 0; }
  QString timeText() const;
  QVariantList alerts() const;
  int defaultAlertHour() const { return time_ ? time_->hour() : 8; }
  int defaultAlertMinute() const { return time_ ? time_->minute() : 0; }
  QString frequency() const;
  QVariantList frequencies() const;
  int interval() const { return interval_; }
  QString intervalLabel() const;
  QVariantList weekdays() const;
  bool policyVisible() const;
  QString policy() const;
  bool hasCount() const { return count_.has_value(); }
  int count() const { return count_.value_or(kCountStart); }
  QString countLabel() const;
  int colorIndex() const { return colorIndex_; }
  QVariantList colors() const;
  bool eventEnabled() const { return enabled_; }
  bool busy() const { return busy_; }
  QVariantMap exportValue() const;

  // The rule the controls describe (no end date).
  RecurrenceRule rule() const;

 signals:
  void changed();
  // A snack bar text.
  void message(const QString& text);
  void closeRequested();

 private:
  CalendarConverter converter() const;
  CalendarDateFormatter formatter() const;
  // The start the whole series would be saved with.
  CalendarDate seriesStart(const RecurrenceRule& stored) const;
  // The stored end date when the series would start after it.
  std::optional<CalendarDate> endPassedByStart() const;
  void setDate(const CalendarDate& date);
  void commit(QCoro::Task<void> write);
  QString text(const char* key) const;

  state::ProviderContainer* scope_ = nullptr;
  std::vector<state::Subscription> subscriptions_;

  bool opened_ = false;
  bool isNew_ = true;
  bool notFound_ = false;
  std::optional<Reminder> existing_;
  std::optional<IsoDay> occurrence_;
  CalendarDate date_{CalendarSystem::persian, 1404, 1, 1};
  CalendarDate initialDate_{CalendarSystem::persian, 1404, 1, 1};
  std::optional<LocalTimeOfDay> time_;
  std::vector<EventAlert> alerts_;
  RecurrenceFrequency frequency_ = RecurrenceFrequency::once;
  int interval_ = 1;
  std::vector<int> weekdays_;
  MissingDayPolicy policy_ = MissingDayPolicy::lastDayOfMonth;
  std::optional<int> count_;
  int colorIndex_ = 0;
  bool enabled_ = true;
  bool busy_ = false;
};

}  // namespace orvanta
