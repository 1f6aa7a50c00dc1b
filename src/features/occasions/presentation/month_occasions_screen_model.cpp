/*
 * Holds the state behind the month occasions screen: the page shown, the filter, the search and
 * the busy flag. Binding to the provider scope reads the starting month and subscribes to the
 * converter, the settings and the occasions, whose changes then update bounds, heading and loading
 * state. Setters emit their signal only when the value really changes. A refresh runs as a
 * detached task that comes back to the model, if it still exists, to clear the busy flag and
 * report the outcome.
 */
#include "features/occasions/presentation/month_occasions_screen_model.h"

#include <algorithm>

#include <QCoroTask>
#include <QtCore/qdebug.h>

#include "core/app/scope/app_scope.h"
#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/diagnostics/detached_task.h"
#include "core/l10n/qml/qt_text.h"
#include "core/l10n/text_template.h"
#include "core/net/backend_address.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/calendar/application/displayed_month_controller.h"
#include "features/occasions/application/occasions_controller.h"
#include "features/occasions/domain/occasion_filter.h"
#include "features/settings/application/settings_controller.h"

namespace orvanta {
MonthOccasionsScreenModel::MonthOccasionsScreenModel(QObject* parent) : QObject(parent) {}
MonthOccasionsScreenModel::~MonthOccasionsScreenModel() = default;

void MonthOccasionsScreenModel::componentComplete() {
  if (state::ProviderContainer* scope = AppScope::of(this)) {
    bind(*scope);
  } else {
    qWarning("occasions.not_attached: the occasions screen has no provider scope");
  }
}

void MonthOccasionsScreenModel::bind(state::ProviderContainer& scope) {
  // Old subscriptions go first, so binding again does not make each change arrive twice.
  subscriptions_.clear();
  try {
    scope_ = &scope;
    // Read once: paging here never moves the main calendar, nor follows it.
    month_ = scope.read(displayedMonthProvider);
    // Needs month_ to be set, since its calendar system selects the bounds. The converter listener
    // keeps its own copy of this lambda because it runs long after bind returns.
    const auto bounds = [this](const CalendarConverter& converter) {
      const MonthBounds b = MonthBounds::of(converter, month_.system);
      first_ = b.first;
      last_ = b.last;
      // New bounds may leave the current month outside them; it then moves to the nearest end
      // instead of pointing at no page.
      if (month_.serial() < first_.serial()) month_ = first_;
      if (month_.serial() > last_.serial()) month_ = last_;
    };
    bounds(scope.read(calendarConverterProvider));
    subscriptions_.push_back(scope.listen(calendarConverterProvider, [this, bounds](const auto*, const auto& converter) {
      bounds(converter);
      emit boundsChanged();
      updateHeading();
    }));
    subscriptions_.push_back(
        scope.listen(settingsControllerProvider, [this](const auto*, const auto&) { updateHeading(); }));
    subscriptions_.push_back(scope.listen(occasionsProvider, [this](const auto*, const auto&) { updateLoading(); }));
    updateLoading();
    // Bounds are announced before the month, so a view already knows the new range of pages when
    // monthChanged arrives.
    emit boundsChanged();
    updateHeading();
  } catch (const std::exception& e) {
    // A failure part way through must not leave some listeners active. With scope_ null, the
    // heading is empty and refresh does nothing.
    subscriptions_.clear();
    scope_ = nullptr;
    qWarning().noquote() << "occasions.screen_unavailable:" << e.what();
  }
}

void MonthOccasionsScreenModel::updateHeading() {
  QString heading;
  if (scope_) {
    const CalendarDateFormatter formatter(scope_->read(settingsControllerProvider).language());
    heading = q(fillTemplate(formatter.localizations().text("occasionsMonthHeading"),
                             {{"month", formatter.monthYear(month_.system, month_.year, month_.month)}}));
  }
  heading_ = heading;
  // Emitted even when the text is the same: followPage and the converter listener change month_
  // and rely on this call to announce it.
  emit monthChanged();
}

void MonthOccasionsScreenModel::updateLoading() {
  const bool loading = scope_ && scope_->read(occasionsProvider).status == OccasionSyncStatus::loading;
  if (loading == loading_) return;
  // busy() is compared before and after the flag changes, so busyChanged is sent only when its
  // result differs.
  const bool before = busy();
  loading_ = loading;
  if (busy() != before) emit busyChanged();
}

void MonthOccasionsScreenModel::setFilter(int filter) {
  // The number is an index into kOccasionFilters; anything outside it is ignored and the current
  // filter stays.
  if (filter < 0 || filter >= static_cast<int>(kOccasionFilters.size()) || filter == filter_) return;
  filter_ = filter;
  emit filterChanged();
}

void MonthOccasionsScreenModel::setShowPersonal(bool value) {
  if (value == showPersonal_) return;
  showPersonal_ = value;
  emit showPersonalChanged();
}

void MonthOccasionsScreenModel::setQuery(const QString& query) {
  if (query == query_) return;
  query_ = query;
  emit queryChanged();
}

void MonthOccasionsScreenModel::followPage(int index) {
  if (index < 0 || index >= pageCount()) return;
  // Page 0 is the first month in bounds, so index 3 is three months after first_.
  const DisplayedMonth page = first_.shifted(index);
  if (page == month_) return;
  month_ = page;
  updateHeading();
}

int MonthOccasionsScreenModel::stepIndex(int delta) const {
  // Steps past either end stay on the end page: -1 on page 0 gives 0.
  return std::clamp(currentIndex() + delta, 0, pageCount() - 1);
}

void MonthOccasionsScreenModel::openSearch() {
  if (searching_) return;
  searching_ = true;
  emit searchingChanged();
}

void MonthOccasionsScreenModel::closeSearch() {
  // The query is cleared before the early return, so it is emptied even when the search is not
  // open.
  setQuery(QString());
  if (!searching_) return;
  searching_ = false;
  emit searchingChanged();
}

QString MonthOccasionsScreenModel::monthYearOf(int index) const {
  if (!scope_ || index < 0 || index >= pageCount()) return {};
  const DisplayedMonth page = first_.shifted(index);
  const CalendarDateFormatter formatter(scope_->read(settingsControllerProvider).language());
  return q(formatter.monthYear(page.system, page.year, page.month));
}

void MonthOccasionsScreenModel::refresh() {
  // A second call during a running refresh is dropped, so two tasks never run for one model.
  if (!scope_ || refreshing_) return;
  const bool before = busy();
  refreshing_ = true;
  ++refreshesStarted_;
  if (busy() != before) emit busyChanged();
  // The lambda captures nothing: a coroutine copies its parameters into its own frame, while
  // captures would stay in the local `run`, which is gone once refresh returns and the task is
  // still waiting.
  auto run = [](MonthOccasionsScreenModel* self, state::ProviderContainer* scope,
                state::AliveToken alive) -> QCoro::Task<void> {
    QCoro::Task<void> refresh = scope->read(occasionsProvider.notifier()).refresh(true);
    co_await refresh;
    // The screen may have closed meanwhile: then nothing is shown.
    if (!alive) co_return;
    self->finishRefresh();
  };
  runDetached(run(this, scope_, alive_.token()));
}

void MonthOccasionsScreenModel::finishRefresh() {
  const OccasionsState& state = scope_->read(occasionsProvider);
  const CalendarDateFormatter formatter(scope_->read(settingsControllerProvider).language());
  // Without a backend nothing was fetched: the occasions shown are those
  // that came with the program.
  const bool backend = scope_->read(net::backendAddressProvider).isConfigured();
  // A failed refresh gives the stale message if an earlier feed is still there and the failed one
  // if there is none. Any other status depends on whether a backend is configured.
  const char* key = state.status == OccasionSyncStatus::failed ? (state.feed ? "homeOccasionsStale" : "homeOccasionsFailed")
                    : backend                                  ? "occasionsUpToDate"
                                                               : "occasionsBundled";
  const QString text = q(std::string(formatter.localizations().text(key)));
  const bool before = busy();
  refreshing_ = false;
  if (busy() != before) emit busyChanged();
  // Sent last, so a handler of the message finds the refresh already ended. The text was built
  // before any signal, so slots cannot alter it.
  emit message(text);
}

}  // namespace orvanta
