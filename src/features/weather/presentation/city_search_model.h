#pragma once
// The picker's search tab: every change of the text waits 400 ms after the
// last keystroke and searches the trimmed text; Enter searches at once (the
// pending wait still fires). Only the newest search's answer is listed; a
// failed search keeps the earlier results under its error line; fewer than
// two characters only empty the list.
//
//   CitySearchModel { id: search; language: picker.language }
//   TextField { onTextEdited: search.edit(text); onAccepted: search.submit(text) }
#include <chrono>
#include <memory>

#include <QCoroTask>

#include <QtQml/qqmlregistration.h>

#include "core/app/scope/scoped_view_model.h"
#include "core/state/alive_token.h"
#include "core/time/timer_service.h"
#include "features/weather/presentation/place_list_models.h"

namespace orvanta::weather {

class CitySearchModel : public ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
  Q_PROPERTY(orvanta::weather::PlaceListModel* results READ results CONSTANT)
  Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
  Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
  // "No city found.": not loading, no failure, no results, 2 or more characters.
  Q_PROPERTY(bool nothingFound READ nothingFound NOTIFY stateChanged)

 public:
  static constexpr std::chrono::milliseconds kDebounce{400};
  static constexpr int kMinQueryLength = 2;

  explicit CitySearchModel(QObject* parent = nullptr);
  ~CitySearchModel() override;

  QString language() const { return language_; }
  void setLanguage(const QString& language);
  PlaceListModel* results() { return &results_; }
  bool loading() const { return loading_; }
  bool failed() const { return failed_; }
  bool nothingFound() const;
  int generation() const { return generation_; }

  Q_INVOKABLE void edit(const QString& text);
  Q_INVOKABLE void submit(const QString& text);

 signals:
  void languageChanged();
  void stateChanged();

 protected:
  void attach() override;

 private:
  void search(const QString& query);
  QCoro::Task<void> run(QString query, int generation);
  void refreshMarks();

  QString language_ = QStringLiteral("fa");
  QString text_;
  PlaceListModel results_;
  bool loading_ = false;
  bool failed_ = false;
  int generation_ = 0;
  TimerHandle debounce_;
  std::vector<state::Subscription> subscriptions_;
  state::AliveFlag alive_;
};

}  // namespace orvanta::weather
