/*
 * Backs the QML reminder editor with a draft of one event. Opening copies the stored event, or the
 * defaults of a new one, into the draft; setters change it and emit a single shared signal, after
 * which QML reads the getters again. Saving first checks the draft, then builds an event from it
 * and hands that to the reminders controller as a detached write. Success asks the screen to
 * close, while failure unlocks the draft and shows a message. The model needs its provider scope
 * bound before it is opened, because opening without one does nothing.
 */
#include "features/reminders/presentation/reminder_editor_model.h"

#include <algorithm>

#include <QColor>
#include <QPointer>

#include "core/diagnostics/detached_task.h"
#include "core/l10n/qml/qt_text.h"
#include "core/prayer/zoned_times.h"
#include "core/time/time_providers.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/reminders/application/reminders_controller.h"
#include "features/reminders/domain/reminder_planner.h"
#include "features/reminders/platform/device_time_zone.h"
#include "features/reminders/presentation/calendar_date_fields.h"
#include "features/reminders/presentation/reminder_format.h"
#include "features/reminders/presentation/reminder_scope_access.h"
#include "features/settings/application/settings_controller.h"

namespace orvanta {

namespace {

QVariantList choicesOf(const std::vector<DateFieldChoice>& choices) {
  QVariantList out;
  for (const auto& c : choices) out.append(QVariantMap{{QStringLiteral("value"), c.value}, {QStringLiteral("label"), q(c.label)}});
  return out;
}

// An absent route argument arrives as an invalid QVariant and gives no day. The caller picks the
// fallback: open uses today for a missing date and treats a missing occurrence as editing the
// event itself.
std::optional<IsoDay> dayArgument(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return std::nullopt;
  return IsoDates::tryParse(value.toString().toStdString());
}

// The order here is the order in which the editor offers the repeat choices.
constexpr RecurrenceFrequency kFrequencies[] = {RecurrenceFrequency::once, RecurrenceFrequency::daily,
                                                RecurrenceFrequency::weekly, RecurrenceFrequency::monthlyByDay,
                                                RecurrenceFrequency::yearly};

// Awaits a write of the editor; success closes the editor, a failure makes
// it usable again with a message. Nothing is shown once the editor is gone.
QCoro::Task<void> commitWrite(QCoro::Task<void> write, QPointer<ReminderEditorModel> model,
                              std::function<void(bool)> done) {
  // The parameters are taken by value because they must live in the coroutine frame while the
  // write is pending; references could dangle by the time it resumes.
  bool ok = true;
  try {
    co_await std::move(write);
  } catch (...) {
    ok = false;
  }
  // The QPointer turns null when the model is destroyed. The callback from commit uses its own
  // pointer unchecked, so this test is what protects it. It also sits outside the try, so an
  // exception from the callback is not counted as a failed write.
  if (model) done(ok);
}

}  // namespace

ReminderEditorModel::ReminderEditorModel(QObject* parent) : QObject(parent) {}

ReminderEditorModel::~ReminderEditorModel() = default;

// QML calls this once the object and its initial properties are set up. If no scope is found the
// model stays unbound: the getters fall back to a default converter and language, and open, save
// and deleteEvent return at once.
void ReminderEditorModel::componentComplete() {
  if (state::ProviderContainer* scope = reminderScopeOf(this, "the reminder editor")) bind(*scope);
}

// The scope is held as a plain pointer and not owned, so it has to outlive this model. Old
// subscriptions are cleared first so that a second bind does not add to those of the first.
void ReminderEditorModel::bind(state::ProviderContainer& scope) {
  scope_ = &scope;
  subscriptions_.clear();
  // The date fields and the export value follow the converter and the zone.
  const auto update = [this](const auto&...) { emit changed(); };
  subscriptions_.push_back(scope.listen(calendarConverterProvider, update));
  subscriptions_.push_back(scope.listen(deviceTimeZoneProvider, update));
  // A change of settings, such as the language, only makes QML read the texts again. The draft is
  // not reloaded, so unsaved edits survive it.
  subscriptions_.push_back(scope.listen(settingsControllerProvider, update));
}

// Read anew on each call and not cached, so a getter that runs after a change notification already
// sees the new converter.
CalendarConverter ReminderEditorModel::converter() const {
  return scope_ ? scope_->read(calendarConverterProvider) : CalendarConverter();
}

CalendarDateFormatter ReminderEditorModel::formatter() const {
  return CalendarDateFormatter(AppLocalizations(scope_ ? scope_->read(settingsControllerProvider).language()
                                                       : kDefaultAppLanguage));
}

QString ReminderEditorModel::text(const char* key) const { return q(formatter().localizations().text(key)); }

void ReminderEditorModel::open(const QVariantMap& arguments) {
  if (!scope_) return;
  const CalendarConverter calendars = converter();
  const CalendarSystem primary = scope_->read(settingsControllerProvider).primaryCalendar();
  isNew_ = arguments.value(QStringLiteral("isNew")).toBool();
  // A new event has no series behind it, so an occurrence passed along with isNew is ignored.
  occurrence_ = isNew_ ? std::nullopt : dayArgument(arguments.value(QStringLiteral("occurrence")));
  existing_.reset();
  notFound_ = false;
  if (!isNew_) {
    existing_ = scope_->read(remindersControllerProvider.notifier())
                    .byId(arguments.value(QStringLiteral("id")).toString().toStdString());
    // An unknown id leaves existing_ empty and sets notFound_, which lets the screen tell this
    // case from a new event. The date is then filled in the same way as for a new one.
    notFound_ = !existing_;
  }

  if (!existing_) {
    // The ISO day is shown in the user's primary calendar: 2025-03-21 becomes 1 Farvardin 1404
    // when that is the Persian one.
    const IsoDay start = dayArgument(arguments.value(QStringLiteral("date"))).value_or(scope_->read(todayProvider));
    date_ = calendars.fromIsoDate(start, primary).date;
  } else {
    // A stored rule the converter cannot correct is shown as stored.
    const RecurrenceRule effective = ReminderPlanner::effectiveRuleOrStored(existing_->rule, calendars);
    // The series start is the fallback. When one occurrence was opened, its day replaces it,
    // expressed in the rule's own calendar and not the primary one. If that conversion throws, the
    // series start stays.
    date_ = effective.start;
    if (occurrence_) {
      try {
        date_ = calendars.fromIsoDate(*occurrence_, effective.start.system()).date;
      } catch (const std::exception&) {
      }
    }
    time_ = existing_->time;
    alerts_ = existing_->alerts();
    frequency_ = effective.frequency;
    // Stored values outside the steppers' range are shown as they are; Save
    // refuses them until the user brings them back (prepareSave).
    interval_ = effective.interval;
    weekdays_ = effective.daysOfWeek;
    policy_ = effective.missingDayPolicy;
    count_ = effective.count;
    // Unlike the interval and the count, a stored colour outside the range is corrected here: 9
    // becomes 5 and -1 becomes 0. The next save writes the corrected index.
    colorIndex_ = std::clamp(existing_->colorIndex, 0, 5);
    enabled_ = existing_->isEnabled;
  }
  // Must follow the last assignment to date_. seriesStart compares the two to learn whether the
  // user changed the date.
  initialDate_ = date_;
  opened_ = true;
  emit changed();
}

// Tests the stored rule and not the draft's frequency, so choosing another repeat in the editor
// does not change whether a single occurrence is being edited.
bool ReminderEditorModel::occurrenceEdit() const {
  return existing_ && occurrence_ && existing_->rule.frequency != RecurrenceFrequency::once;
}

// The title and notes are given out as starting values. The typed text stays in the QML fields and
// comes back as arguments of prepareSave and save.
QString ReminderEditorModel::initialTitle() const { return existing_ ? q(existing_->title) : QString(); }

QString ReminderEditorModel::initialNotes() const { return existing_ ? q(existing_->notes) : QString(); }

QString ReminderEditorModel::occurrenceBanner() const {
  if (!occurrenceEdit() || !scope_) return {};
  const CalendarSystem primary = scope_->read(settingsControllerProvider).primaryCalendar();
  const CalendarDateFormatter f = formatter();
  // The plain ISO text is set first, so the banner still names a day if the conversion below
  // throws.
  QString date = q(IsoDates::format(*occurrence_));
  try {
    const CalendarDate shown = converter().fromIsoDate(*occurrence_, primary).date;
    date = q(f.full(shown, IsoDates::isoWeekday(*occurrence_)));
  } catch (const std::exception&) {
  }
  return text("reminderEditorOccurrenceBanner").replace(QStringLiteral("{date}"), date);
}

// The calendar, day, month and year setters all end here. An unchanged date emits nothing, which
// spares QML a needless refresh.
void ReminderEditorModel::setDate(const CalendarDate& date) {
  if (date == date_) return;
  date_ = date;
  emit changed();
}

QString ReminderEditorModel::calendar() const { return q(calendarSystemName(date_.system())); }

QVariantList ReminderEditorModel::calendarChoices() const {
  const CalendarDateFormatter f = formatter();
  QVariantList out;
  for (CalendarSystem system : {CalendarSystem::persian, CalendarSystem::hijri, CalendarSystem::gregorian}) {
    // The value is a name independent of the language, which chooseCalendar parses back; the label
    // is the localized one.
    out.append(QVariantMap{{QStringLiteral("value"), q(calendarSystemName(system))},
                           {QStringLiteral("label"), q(f.calendarName(system))}});
  }
  return out;
}

QVariantList ReminderEditorModel::dayChoices() const { return choicesOf(CalendarDateFields::days(date_, converter())); }

QVariantList ReminderEditorModel::monthChoices() const {
  return choicesOf(CalendarDateFields::months(date_, formatter()));
}

QVariantList ReminderEditorModel::yearChoices() const {
  // The current year has to be counted in the draft's calendar, since 2025 and 1404 can mean the
  // same year. Without a scope, or if today cannot be converted, the draft's own year stands in.
  int currentYear = date_.year();
  if (scope_) {
    try {
      currentYear = converter().fromIsoDate(scope_->read(todayProvider), date_.system()).date.year();
    } catch (const std::exception&) {
    }
  }
  return choicesOf(CalendarDateFields::years(date_, currentYear));
}

QString ReminderEditorModel::dateFooter() const { return q(CalendarDateFields::footer(date_, converter(), formatter())); }

void ReminderEditorModel::chooseCalendar(const QString& name) {
  const auto system = calendarSystemFromName(name.toStdString());
  if (!system) return;
  try {
    // The new date is computed before setDate runs, so an exception leaves date_ as it was.
    setDate(CalendarDateFields::switchCalendar(date_, *system, converter()));
  } catch (const std::exception&) {
    // A date the converter cannot place stays in its calendar.
  }
}

void ReminderEditorModel::chooseDay(int day) {
  // A coarse bound that ignores the length of the month. A day the chosen month lacks is left for
  // the rule check in prepareSave.
  if (day < 1 || day > 31) return;
  setDate(CalendarDateFields::withDay(date_, day));
}

void ReminderEditorModel::chooseMonth(int month) {
  if (month < 1 || month > 12) return;
  setDate(CalendarDateFields::withMonth(date_, month, converter()));
}

void ReminderEditorModel::chooseYear(int year) {
  if (year < 1 || year > 9999) return;
  setDate(CalendarDateFields::withYear(date_, year, converter()));
}

void ReminderEditorModel::setAllDay(bool allDay) {
  // The state is already the wanted one when both sides agree, so nothing is emitted.
  if (allDay == !time_.has_value()) return;
  // The earlier time is not remembered: switching 14:30 to all day and back gives 09:00.
  time_ = allDay ? std::nullopt : std::optional(LocalTimeOfDay(9, 0));
  emit changed();
}

void ReminderEditorModel::setTime(int hour, int minute) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return;
  // Setting a time also turns an all-day event into a timed one, because all day is simply the
  // absence of a time.
  time_ = LocalTimeOfDay(hour, minute);
  emit changed();
}

QString ReminderEditorModel::timeText() const {
  return time_ ? q(formatter().time(time_->hour(), time_->minute())) : QString();
}

QVariantList ReminderEditorModel::alerts() const {
  const CalendarDateFormatter f = formatter();
  QVariantList out;
  for (const EventAlert& alert : alerts_) {
    // Zero and one day have their own wording. For 3 days the general text is taken and its {days}
    // placeholder filled with the localized number; the replacement changes nothing in a text
    // without the placeholder.
    const char* key = alert.daysBefore == 0   ? "reminderEditorOnTheDay"
                      : alert.daysBefore == 1 ? "reminderEditorDayBefore"
                                              : "reminderEditorDaysBefore";
    const QString title = text(key).replace(QStringLiteral("{days}"), q(f.number(alert.daysBefore)));
    out.append(QVariantMap{{QStringLiteral("daysBefore"), alert.daysBefore},
                           {QStringLiteral("hour"), alert.time.hour()},
                           {QStringLiteral("minute"), alert.time.minute()},
                           {QStringLiteral("title"), title},
                           {QStringLiteral("timeText"), q(f.time(alert.time.hour(), alert.time.minute()))}});
  }
  return out;
}

QVariantMap ReminderEditorModel::alertAt(int index) const {
  if (index < 0 || index >= static_cast<int>(alerts_.size())) return {};
  const EventAlert& alert = alerts_[static_cast<std::size_t>(index)];
  return {{QStringLiteral("daysBefore"), alert.daysBefore},
          {QStringLiteral("hour"), alert.time.hour()},
          {QStringLiteral("minute"), alert.time.minute()}};
}

bool ReminderEditorModel::putAlert(int index, int daysBefore, int hour, int minute) {
  // Values out of range are refused without a message. An index past the end is refused too, while
  // a negative one passes and means append.
  if (daysBefore < 0 || daysBefore > EventAlert::kMaxDaysBefore || hour < 0 || hour > 23 || minute < 0 ||
      minute > 59 || index >= static_cast<int>(alerts_.size())) {
    return false;
  }
  const EventAlert alert(daysBefore, LocalTimeOfDay(hour, minute));
  // Has to come before the duplicate search, which would otherwise find the edited alert itself
  // and report it as a duplicate.
  if (index >= 0 && alerts_[static_cast<std::size_t>(index)] == alert) return false;
  if (std::find(alerts_.begin(), alerts_.end(), alert) != alerts_.end()) {
    emit message(text("reminderEditorDuplicateAlert"));
    return false;
  }
  if (index < 0) {
    alerts_.push_back(alert);
  } else {
    alerts_[static_cast<std::size_t>(index)] = alert;
  }
  emit changed();
  return true;
}

void ReminderEditorModel::removeAlert(int index) {
  if (index < 0 || index >= static_cast<int>(alerts_.size())) return;
  // Later alerts move down by one, so an index QML held from before the removal may now point at
  // another alert.
  alerts_.erase(alerts_.begin() + index);
  emit changed();
}

QString ReminderEditorModel::frequency() const { return q(recurrenceFrequencyName(frequency_)); }

QVariantList ReminderEditorModel::frequencies() const {
  const AppLocalizations texts = formatter().localizations();
  QVariantList out;
  for (RecurrenceFrequency f : kFrequencies) {
    out.append(QVariantMap{{QStringLiteral("value"), q(recurrenceFrequencyName(f))},
                           {QStringLiteral("label"), q(ReminderText::frequencyLabel(f, texts))}});
  }
  return out;
}

void ReminderEditorModel::setFrequency(const QString& name) {
  const auto parsed = recurrenceFrequencyFromName(name.toStdString());
  if (!parsed || *parsed == frequency_) return;
  // The interval, weekdays and count are left alone, so they reappear when the user switches back.
  // rule() leaves out those the chosen frequency does not use.
  frequency_ = *parsed;
  emit changed();
}

void ReminderEditorModel::stepInterval(int delta) {
  // The clamp also brings a stored value outside the range back in one step: 1500 with a delta of
  // -1 becomes 999. At 1 a further step down changes nothing and emits nothing.
  const int next = std::clamp(interval_ + delta, 1, kMaxStep);
  if (next == interval_) return;
  interval_ = next;
  emit changed();
}

QString ReminderEditorModel::intervalLabel() const {
  const CalendarDateFormatter f = formatter();
  return q(f.localizations().reminderInterval(f.number(interval_), recurrenceFrequencyName(frequency_)));
}

QVariantList ReminderEditorModel::weekdays() const {
  const CalendarDateFormatter f = formatter();
  // The order of the days follows the writing direction of the app language, not a region setting.
  const bool rtl = isRightToLeft(f.localizations().language());
  QVariantList out;
  for (int iso : weekdayDisplayOrder(rtl)) {
    const std::string key = std::to_string(iso);
    out.append(QVariantMap{
        {QStringLiteral("iso"), iso},
        {QStringLiteral("label"), q(f.localizations().weekdayShort(key))},
        {QStringLiteral("tooltip"), q(f.localizations().weekday(key))},
        {QStringLiteral("selected"), std::find(weekdays_.begin(), weekdays_.end(), iso) != weekdays_.end()}});
  }
  return out;
}

void ReminderEditorModel::toggleWeekday(int iso) {
  // Days use ISO numbers, Monday 1 to Sunday 7. They are kept in the order they were tapped, and
  // rule() sorts its own copy.
  if (iso < 1 || iso > 7) return;
  const auto it = std::find(weekdays_.begin(), weekdays_.end(), iso);
  if (it == weekdays_.end()) {
    weekdays_.push_back(iso);
  } else {
    weekdays_.erase(it);
  }
  emit changed();
}

bool ReminderEditorModel::policyVisible() const {
  // The policy matters when a month or year may lack the chosen day. Day 31 repeated monthly
  // misses April in the Gregorian calendar, whereas day 28 exists in the months of all three
  // calendars offered. Hiding the control does not reset the policy, which still goes into the
  // rule.
  return (frequency_ == RecurrenceFrequency::monthlyByDay || frequency_ == RecurrenceFrequency::yearly) &&
         date_.day() > 28;
}

QString ReminderEditorModel::policy() const { return q(missingDayPolicyName(policy_)); }

void ReminderEditorModel::setPolicy(const QString& name) {
  const auto parsed = missingDayPolicyFromName(name.toStdString());
  if (!parsed || *parsed == policy_) return;
  policy_ = *parsed;
  emit changed();
}

void ReminderEditorModel::setHasCount(bool on) {
  if (on == count_.has_value()) return;
  // The previous count is lost when the switch goes off, so turning it on again starts from
  // kCountStart.
  count_ = on ? std::optional(kCountStart) : std::nullopt;
  emit changed();
}

void ReminderEditorModel::stepCount(int delta) {
  // Without a count there is nothing to step, and stepping does not switch the limit on.
  if (!count_) return;
  const int next = std::clamp(*count_ + delta, 1, kMaxStep);
  if (next == *count_) return;
  count_ = next;
  emit changed();
}

QString ReminderEditorModel::countLabel() const {
  return text("reminderEditorAfterCount").replace(QStringLiteral("{count}"), q(formatter().number(count())));
}

QVariantList ReminderEditorModel::colors() const {
  QVariantList out;
  // fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb would ignore.
  for (std::uint32_t argb : ReminderColors::kPalette) out.append(QColor::fromRgba(argb));
  return out;
}

void ReminderEditorModel::setColorIndex(int index) {
  // The same range as the clamp in open, so the two have to change together.
  if (index < 0 || index > 5 || index == colorIndex_) return;
  colorIndex_ = index;
  emit changed();
}

void ReminderEditorModel::setEventEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  emit changed();
}

RecurrenceRule ReminderEditorModel::rule() const {
  // Starts from the values of a single event and adds what the frequency uses, so leftovers from
  // an earlier choice are not saved. An interval of 3 set under weekly becomes 1 again once the
  // user picks no repeat.
  RecurrenceRule r{frequency_, date_, 1, {}, policy_, std::nullopt, std::nullopt};
  if (frequency_ != RecurrenceFrequency::once) {
    r.interval = interval_;
    r.count = count_;
  }
  if (frequency_ == RecurrenceFrequency::weekly) {
    r.daysOfWeek = weekdays_;
    // Makes the rule independent of the order of tapping: 5, 1, 3 is saved as 1, 3, 5.
    std::sort(r.daysOfWeek.begin(), r.daysOfWeek.end());
  }
  return r;
}

std::optional<CalendarDate> ReminderEditorModel::endPassedByStart() const {
  // A new event has no stored end date, and a single event does not use one, so neither can
  // conflict.
  if (!existing_ || frequency_ == RecurrenceFrequency::once) return std::nullopt;
  const CalendarConverter calendars = converter();
  try {
    const RecurrenceRule stored = ReminderPlanner::effectiveRuleOrStored(existing_->rule, calendars);
    if (!stored.until) return std::nullopt;
    const CalendarDate start = seriesStart(stored);
    // Both dates are converted to ISO days first because they may belong to different calendars.
    // The test is strict: with an end on 30 June, a start on 30 June passes and one on 1 July is
    // reported.
    if (calendars.toIsoDate(start).date > calendars.toIsoDate(*stored.until).date) return stored.until;
  } catch (const std::exception&) {
    // Dates the converter cannot place are left to the rule's own check.
  }
  return std::nullopt;
}

// Takes a series that began on 1 January and was opened at 5 March. With the date untouched the
// start stays 1 January; moved to 6 March, the series would start on 6 March.
CalendarDate ReminderEditorModel::seriesStart(const RecurrenceRule& stored) const {
  // Editing a series from one of its occurrences keeps the series' first day
  // unless the date itself was changed.
  if (occurrence_ && date_ == initialDate_ && frequency_ != RecurrenceFrequency::once) return stored.start;
  return date_;
}

QString ReminderEditorModel::prepareSave(const QString& title) {
  // The checks run from the simplest to the most general and stop at the first failure, so one
  // attempt gives at most one message. A busy editor and a missing title are reported through the
  // returned name alone, without the message signal.
  if (busy_) return QStringLiteral("busy");
  if (title.trimmed().isEmpty()) return QStringLiteral("titleMissing");
  const CalendarDateFormatter f = formatter();
  // A single event skips this and the count check, since rule() ignores both values for it.
  if (frequency_ != RecurrenceFrequency::once && (interval_ < 1 || interval_ > kMaxStep)) {
    emit message(text("reminderEditorIntervalOutOfRange").replace(QStringLiteral("{interval}"), q(f.number(interval_))));
    return QStringLiteral("ruleRejected");
  }
  if (frequency_ != RecurrenceFrequency::once && count_ && (*count_ < 1 || *count_ > kMaxStep)) {
    emit message(text("reminderEditorCountOutOfRange").replace(QStringLiteral("{count}"), q(f.number(*count_))));
    return QStringLiteral("ruleRejected");
  }
  // Saving would drop the end date and make a finite series endless.
  if (const auto end = endPassedByStart()) {
    emit message(text("reminderEditorStartAfterEnd").replace(QStringLiteral("{date}"), q(f.dayMonthYear(*end))));
    return QStringLiteral("ruleRejected");
  }
  // Runs after the specific checks because its message is a general one and would hide their more
  // exact texts.
  if (!rule().validate(converter()).empty()) {
    emit message(text("reminderEditorRuleRejected"));
    return QStringLiteral("ruleRejected");
  }
  return occurrenceEdit() ? QStringLiteral("askScope") : QStringLiteral("ready");
}

void ReminderEditorModel::save(const QString& title, const QString& notes, const QString& scopeName) {
  // The check is repeated because the scope dialog can come between the screen's own prepareSave
  // and this call. On a rejection prepareSave has already emitted the message.
  if (!scope_ || busy_ || prepareSave(title) == QStringLiteral("ruleRejected")) return;
  // Any other scope name, or "thisOnly" when no occurrence is being edited, saves the whole event.
  const bool thisOnly = scopeName == QStringLiteral("thisOnly") && occurrenceEdit();
  // One clock reading serves both timestamps, so a new event gets the same createdAt and
  // updatedAt.
  const Instant now = toStoredPrecision(scope_->read(clockProvider)->now());
  auto& controller = scope_->read(remindersControllerProvider.notifier());

  Reminder event;
  event.title = title.trimmed().toStdString();
  event.notes = notes.trimmed().toStdString();
  event.time = time_;
  event.storedAlerts = alerts_;
  event.colorIndex = colorIndex_;
  event.isEnabled = enabled_;
  event.updatedAt = now;

  if (thisOnly) {
    event.id = RemindersController::newId();
    // The replacement is a single event whatever the repeat controls say, so it does not start a
    // second series.
    event.rule = RecurrenceRule{RecurrenceFrequency::once, date_, 1, {}, MissingDayPolicy::lastDayOfMonth,
                                std::nullopt, std::nullopt};
    event.timeZoneId = existing_->timeZoneId;
    event.createdAt = now;
    // Two days are involved when an occurrence moves from 5 to 6 March: occurrence_ still holds
    // the 5th, which the series skips, and the replacement carries the 6th. One call passes both,
    // along with the id of the series.
    commit(controller.excludeOccurrence(existing_->id, *occurrence_, std::move(event)));
    return;
  }

  event.rule = rule();
  if (existing_) {
    const CalendarConverter calendars = converter();
    const RecurrenceRule stored = ReminderPlanner::effectiveRuleOrStored(existing_->rule, calendars);
    // rule() starts at the date shown, which may be just the opened occurrence. Without this line,
    // saving from a later occurrence would drop the earlier days of the series.
    event.rule.start = seriesStart(stored);
    // The editor has no control for an end date: keep the stored one while
    // the series still repeats (prepareSave refuses a start after it).
    if (stored.until && event.rule.frequency != RecurrenceFrequency::once) {
      try {
        // The counterpart of the test in endPassedByStart, with an equal day allowed in both.
        if (calendars.toIsoDate(event.rule.start).date <= calendars.toIsoDate(*stored.until).date) {
          event.rule.until = stored.until;
        }
      } catch (const std::exception&) {
      }
    }
    // The identity is carried over from the stored event: the same id makes this an update, and
    // seriesId and createdAt would be lost if not copied, since the event is built from scratch.
    event.id = existing_->id;
    event.timeZoneId = existing_->timeZoneId;
    event.seriesId = existing_->seriesId;
    event.createdAt = existing_->createdAt;
  } else {
    // No time zone is assigned to a new event here. exportValue uses the device zone for an event
    // without one.
    event.id = RemindersController::newId();
    event.createdAt = now;
  }
  commit(controller.upsert(std::move(event)));
}

void ReminderEditorModel::deleteEvent(const QString& scopeName) {
  if (!scope_ || busy_ || !existing_) return;
  auto& controller = scope_->read(remindersControllerProvider.notifier());
  // Only "thisOnly" on an occurrence spares the series; other scope names lead to removal of the
  // whole event, so QML has to pass the name exactly.
  if (scopeName == QStringLiteral("thisOnly") && occurrenceEdit()) {
    // Called without a replacement event, so the day is just left out of the series.
    commit(controller.excludeOccurrence(existing_->id, *occurrence_));
  } else {
    commit(controller.remove(existing_->id));
  }
}

void ReminderEditorModel::commit(QCoro::Task<void> write) {
  // Set before the task is started, because the write may finish before runDetached returns and
  // the failure path must be the last to touch busy_. While it is set, save and deleteEvent return
  // at once.
  busy_ = true;
  emit changed();
  QPointer<ReminderEditorModel> self(this);
  runDetached(commitWrite(std::move(write), self, [self](bool ok) {
    if (ok) {
      emit self->closeRequested();  // busy stays: the editor closes next
      return;
    }
    // Cleared before the signal, so QML reads the editor as usable again when it refreshes. The
    // draft is untouched and the user can retry.
    self->busy_ = false;
    emit self->changed();
    emit self->message(self->text("remindersWriteFailed"));
  }));
}

// Built from the stored event and not from the draft, so unsaved edits do not appear in the
// export.
QVariantMap ReminderEditorModel::exportValue() const {
  if (!existing_ || !scope_) return {};
  const CalendarConverter calendars = converter();
  const std::string zone = scope_->read(deviceTimeZoneProvider);
  std::optional<IsoDay> day;
  // Exports the next occurrence counted from now. When none is left, the first day of the rule is
  // used, and if that cannot be converted the result is empty.
  if (auto next = ReminderPlanner::nextOccurrence(*existing_, calendars, zone, scope_->read(clockProvider)->now())) {
    day = next->isoDay;
  } else {
    try {
      day = calendars.toIsoDate(ReminderPlanner::effectiveRuleOrStored(existing_->rule, calendars).start).date;
    } catch (const std::exception&) {
      return {};
    }
  }
  const std::string dayText = formatReminderInstant(Instant{*day});
  // An all-day event keeps this plain day without a zone conversion. Midnight in a zone three
  // hours ahead of UTC would otherwise become 21:00 of the day before.
  Instant start{*day};
  if (existing_->time) {
    // The event's own zone wins over the device's. For example, 09:00 in a zone three hours ahead
    // of UTC is exported as 06:00 UTC.
    start = ZonedTimes::toUtc(*day, existing_->time->hour(), existing_->time->minute(),
                              existing_->timeZoneId ? *existing_->timeZoneId : zone);
  }
  // The day is part of the uid, so two occurrences of one series get different ids while exporting
  // the same one again repeats its id.
  return {{QStringLiteral("uid"), q("reminder-" + existing_->id + "-" + dayText)},
          {QStringLiteral("title"), q(existing_->title)},
          {QStringLiteral("description"), q(existing_->notes)},
          {QStringLiteral("start"), q(formatReminderInstant(start))},
          {QStringLiteral("allDay"), !existing_->time.has_value()}};
}

}  // namespace orvanta
