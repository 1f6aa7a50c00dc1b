/*
 * Turns typed text into repository searches and lists the answer of the latest one. edit goes
 * through a timer and submit goes straight on; both end in search, which checks the length,
 * numbers the request and starts the coroutine run. generation_ links a request to its answer, so
 * run changes state only while its number is still the newest.
 */
#include "features/weather/presentation/city_search_model.h"

#include <QtCore/qdebug.h>

#include "core/diagnostics/detached_task.h"
#include "core/time/time_providers.h"
#include "features/weather/application/weather_location_controller.h"
#include "features/weather/application/weather_providers.h"

namespace orvanta::weather {

CitySearchModel::CitySearchModel(QObject* parent) : ScopedViewModel("weather.city_search", parent) {}

// Killed here so that a suspended run finds its token dead and returns before it touches a
// destroyed member.
CitySearchModel::~CitySearchModel() { alive_.kill(); }

void CitySearchModel::attach() {
  subscriptions_.clear();
  subscriptions_.push_back(
      scope().listen(weatherLocationProvider, [this](const auto*, const auto&) { refreshMarks(); }));
}

void CitySearchModel::setLanguage(const QString& language) {
  if (language_ == language) return;
  language_ = language;
  emit languageChanged();
}

bool CitySearchModel::nothingFound() const {
  return !loading_ && !failed_ && results_.count() == 0 && text_.trimmed().size() >= kMinQueryLength;
}

void CitySearchModel::edit(const QString& text) {
  text_ = text;
  emit stateChanged();
  if (!bound()) return;
  // The callback reads text_ when it fires, not the text of this call, so a submit made during the
  // wait is what gets searched.
  debounce_ = scope().read(timerServiceProvider)->singleShot(kDebounce, [this] { search(text_.trimmed()); });
}

void CitySearchModel::submit(const QString& text) {
  text_ = text;
  search(text.trimmed());
}

void CitySearchModel::search(const QString& query) {
  if (!bound()) return;
  if (query.size() < kMinQueryLength) {
    results_.setPlaces({}, scope().read(weatherLocationProvider));
    emit stateChanged();
    return;
  }
  // If search 5 starts while 4 is running, the answer to 4 finds generation_ at 5 and is dropped;
  // loading_ stays true until 5 ends.
  const int generation = ++generation_;
  loading_ = true;
  failed_ = false;
  emit stateChanged();
  runDetached(run(query, generation));
}

// The query is taken by value so that it lives in the coroutine frame; a reference could dangle
// after the first suspension.
QCoro::Task<void> CitySearchModel::run(QString query, int generation) {
  const state::AliveToken alive = alive_.token();
  const auto repository = scope().read(weatherRepositoryProvider);
  const std::string language = language_.toStdString();
  std::optional<std::vector<WeatherLocation>> answer;
  try {
    auto request = repository->search(query, language);
    answer = co_await std::move(request);
  } catch (const std::exception& e) {
    qDebug().noquote() << "weather.search_failed:" << e.what();
  } catch (...) {
    qDebug().noquote() << "weather.search_failed";
  }
  // A closed tab or a newer search drops this answer.
  if (!alive || generation != generation_ || !bound()) co_return;
  // An empty vector is still an answer; only an exception leaves this unset and marks a failure.
  if (answer) {
    results_.setPlaces(std::move(*answer), scope().read(weatherLocationProvider));
  } else {
    failed_ = true;
  }
  loading_ = false;
  emit stateChanged();
}

void CitySearchModel::refreshMarks() {
  if (!bound()) return;
  // The places are passed back unchanged, so setPlaces only updates the marks and does not reset
  // the list.
  results_.setPlaces(results_.places(), scope().read(weatherLocationProvider));
}

}  // namespace orvanta::weather
