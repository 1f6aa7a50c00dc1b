/*
 * Searches the occasions of a year range, and personal events on request, and offers the matches
 * as a list. The costly part, the index of the range, is built on first need while the search is
 * active and kept in index_; typing or changing the filter only runs refilter over it. Changes to
 * the data the index was made from go through invalidateIndex, which drops it before refiltering.
 * Results are swapped in under a model reset, and data works out labels, titles and colours from
 * the providers when a view asks.
 */
#include "features/occasions/presentation/occasion_search_model.h"

#include <QtCore/qdebug.h>

#include "core/app/scope/app_scope.h"
#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/design_system/app_theme.h"
#include "core/l10n/qml/qt_text.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/calendar/application/displayed_occasions_provider.h"
#include "features/calendar/application/month_page_facts.h"
#include "features/occasions/application/month_occasions_rows.h"
#include "features/occasions/application/occasion_preferences.h"
#include "features/occasions/domain/search_normalization.h"
#include "features/occasions/presentation/occasion_view_values.h"
#include "features/reminders/application/reminders_controller.h"
#include "features/reminders/presentation/reminder_format.h"
#include "features/settings/application/settings_controller.h"

namespace orvanta {
OccasionSearchModel::OccasionSearchModel(QObject* parent) : QAbstractListModel(parent) {}
OccasionSearchModel::~OccasionSearchModel() = default;

void OccasionSearchModel::componentComplete() {
  complete_ = true;
  if (state::ProviderContainer* scope = AppScope::of(this)) {
    bind(*scope);
  } else {
    qWarning("occasions.not_attached: the occasion search has no provider scope");
  }
}

void OccasionSearchModel::bind(state::ProviderContainer& scope) {
  subscriptions_.clear();
  try {
    // The year's pairs depend on these; the filter and the query do not.
    const auto anew = [this](const auto*, const auto&) { invalidateIndex(); };
    subscriptions_.push_back(scope.listen(calendarConverterProvider, anew));
    subscriptions_.push_back(scope.listen(todayProvider, anew));
    subscriptions_.push_back(scope.listen(displayedOccasionsProvider, anew));
    subscriptions_.push_back(scope.listen(settingsControllerProvider, anew));
    subscriptions_.push_back(scope.listen(remindersControllerProvider, [this](const auto*, const auto&) {
      // An index without events can't be stale in this respect: reminders are read afresh when
      // events are first added to it.
      if (indexHasEvents_) invalidateIndex();
    }));
    // Preferences are handed to each search and are not part of the index, so a change needs a new
    // search but no new index.
    subscriptions_.push_back(scope.listen(occasionPreferencesProvider, [this](const auto*, const auto&) { refilter(); }));
    scope_ = &scope;
    complete_ = true;
    refilter();
  } catch (const std::exception& e) {
    subscriptions_.clear();
    scope_ = nullptr;
    qWarning().noquote() << "occasions.search_unavailable:" << e.what();
  }
}

void OccasionSearchModel::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  // Leaving the search drops the year's pairs.
  if (!active_) index_.reset();
  emit inputsChanged();
  // With the search inactive this publishes an empty list; with it active, it builds the index and
  // shows the first results.
  refilter();
}

void OccasionSearchModel::setSystem(int system) {
  if (system < 0 || system > 2 || system == static_cast<int>(system_)) return;
  system_ = static_cast<CalendarSystem>(system);
  emit inputsChanged();
  // The year range is taken in this system, so the old index may cover the wrong days and can't be
  // reused.
  invalidateIndex();
}

void OccasionSearchModel::setQuery(const QString& query) {
  if (query == query_) return;
  query_ = query;
  emit inputsChanged();
  refilter();
}

void OccasionSearchModel::setFilter(int filter) {
  if (filter < 0 || filter >= static_cast<int>(kOccasionFilters.size()) || filter == filter_) return;
  filter_ = filter;
  emit inputsChanged();
  refilter();
}

void OccasionSearchModel::setShowPersonal(bool value) {
  if (value == showPersonal_) return;
  showPersonal_ = value;
  emit inputsChanged();
  refilter();
}

void OccasionSearchModel::setDark(bool dark) {
  if (dark == dark_) return;
  dark_ = dark;
  emit inputsChanged();
  // The matches stay the same, but data resolves colours for the theme, and the model reset makes
  // views ask for them again.
  refilter();
}

void OccasionSearchModel::invalidateIndex() {
  index_.reset();
  refilter();
}

// Brings the index up to what the inputs need, searches it and replaces the results. Being
// inactive, unbound or failing gives an empty list, and the reset and signal still follow.
void OccasionSearchModel::refilter() {
  if (!complete_) return;
  std::vector<OccasionSearchResult> results;
  if (scope_ && active_) {
    try {
      state::ProviderContainer& scope = *scope_;
      // Two cases need work: there is no index, or events are wanted and the present one has none.
      // Turning events off again keeps the larger index, since the search is told through
      // showPersonal_ to leave them out.
      if (!index_ || (showPersonal_ && !indexHasEvents_)) {
        const CalendarConverter converter = scope.read(calendarConverterProvider);
        const auto range = OccasionYearRange::of(converter, system_, scope.read(todayProvider));
        const AppLanguage language = scope.read(settingsControllerProvider).language();
        if (!index_) {
          index_ = std::make_shared<const OccasionSearchIndex>(OccasionSearchIndex::build(
              converter, range, scope.read(displayedOccasionsProvider)(range.first, range.last), language));
          ++indexBuilds_;
          // A fresh index holds occasions only. Resetting the flag here matters because
          // invalidateIndex drops the index but leaves the flag at its old value.
          indexHasEvents_ = false;
        }
        if (showPersonal_) {
          // The index is shared as const and resultsIndex_ may still hold it for the rows on view,
          // so events are added to a copy, which then takes its place.
          auto withEvents = std::make_shared<OccasionSearchIndex>(*index_);
          withEvents->setPersonalEvents(MonthOccasionsRows::personalEventsByDate(
              scope.read(remindersControllerProvider).items(), converter, range.first, range.last));
          index_ = std::move(withEvents);
          indexHasEvents_ = true;
        }
      }
      // The query is normalised on each search, while query_ keeps the text as typed for the input
      // field.
      results = index_->search(normalizeSearch(query_.toStdString()), static_cast<OccasionFilter>(filter_),
                               scope.read(occasionPreferencesProvider), showPersonal_);
    } catch (const std::exception& e) {
      qWarning().noquote() << "occasions.search_failed:" << e.what();
      // Dropping the index makes the next refilter start from a new build instead of one that may
      // have led to the failure.
      index_.reset();
      results.clear();
    }
  }
  beginResetModel();
  results_ = std::move(results);
  // Keeps the index these results came from alive after invalidateIndex has dropped index_, until
  // the next reset replaces them. It is assigned after results_, so the old results are gone
  // before their index is released. An empty list needs no index.
  resultsIndex_ = results_.empty() ? nullptr : index_;
  endResetModel();
  emit resultsChanged();
}

int OccasionSearchModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(results_.size());
}

QVariant OccasionSearchModel::data(const QModelIndex& index, int role) const {
  // The scope is tested too, because several roles read providers through it.
  if (!scope_ || !index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
  const OccasionSearchResult& r = results_[static_cast<std::size_t>(index.row())];
  // The kind decides which pointer may be used: r.occasion for an occasion, r.event for a personal
  // event. Each role below tests it before following either.
  const bool occasion = r.kind == OccasionSearchResult::Kind::occasion;
  switch (role) {
    case KindRole: return occasion ? QStringLiteral("occasion") : QStringLiteral("personal");
    case DayKeyRole: return q(IsoDates::format(r.day));
    case DateLabelRole: {
      const CalendarDateFormatter formatter(scope_->read(settingsControllerProvider).language());
      const CalendarConverter converter = scope_->read(calendarConverterProvider);
      // The date is written in the calendar of system_, while the weekday comes from the ISO day
      // and is the same in each calendar.
      return q(formatter.full(converter.fromIsoDate(r.day, system_).date, IsoDates::isoWeekday(r.day)));
    }
    case TitleRole: {
      if (!occasion) return q(r.event->title);
      return q(occasionTitleIn(*r.occasion, scope_->read(settingsControllerProvider).language()));
    }
    case FollowedRole: {
      // Personal events have no occasion to look up, so they leave before r.occasion is used.
      if (!occasion) return false;
      const OccasionPreferenceMap preferences = scope_->read(occasionPreferencesProvider);
      const OccasionPreference* preference = preferences.find(r.occasion->id);
      return preference && preference->followed;
    }
    case EntryRole: {
      const AppSettings settings = scope_->read(settingsControllerProvider);
      const Brightness brightness = dark_ ? Brightness::dark : Brightness::light;
      const ColorScheme& scheme = materialColorScheme(settings.palette(), brightness);
      const AppLocalizations texts(settings.language());
      // Built in the same shape as an entry of the month table, so occasionEntryMap can serve both
      // lists. An occasion sets only its kind, handle and title here; the remaining fields keep
      // their defaults.
      OccasionTableEntry entry;
      if (occasion) {
        entry.kind = OccasionEntryKind::occasion;
        entry.occasion = r.occasion;
        entry.title = occasionTitleIn(*r.occasion, settings.language());
      } else {
        const CalendarDateFormatter formatter(settings.language());
        entry.kind = OccasionEntryKind::personalEvent;
        entry.icon = OccasionEntryIcon::event;
        entry.iconSize = 16;
        entry.argb = ReminderColors::of(r.event->colorIndex);
        entry.title = r.event->title;
        entry.trailing = ReminderText::time(*r.event, texts, formatter);
        entry.eventId = r.event->id;
        entry.onSurface = true;
      }
      return occasionEntryMap(entry, r.day, brightness, scheme.onSurface(), texts);
    }
    default: return {};
  }
}

QHash<int, QByteArray> OccasionSearchModel::roleNames() const {
  return {{KindRole, "kind"},         {DayKeyRole, "dayKey"},     {DateLabelRole, "dateLabel"},
          {TitleRole, "title"},       {FollowedRole, "followed"}, {EntryRole, "entry"}};
}

}  // namespace orvanta
