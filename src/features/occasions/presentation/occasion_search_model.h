#pragma once
// The results of the occasion search: the current year's occasions (in the
// screen's calendar, the year of today) whose title holds the query, and,
// when shown, the personal events of that year. The year's pairs and their
// normalised titles are worked out once while the search is active and
// reused for every keystroke; they are dropped when it closes.
//
//   OccasionSearchModel { active: screen.searching; system: screenModel.system
//                         query: screenModel.query; filter: screenModel.filter }
#include <QAbstractListModel>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <vector>

#include "core/state/provider_container.h"
#include "features/occasions/application/occasion_search_index.h"

namespace orvanta {

class OccasionSearchModel : public QAbstractListModel, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(bool active READ active WRITE setActive NOTIFY inputsChanged)
  Q_PROPERTY(int system READ system WRITE setSystem NOTIFY inputsChanged)
  Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY inputsChanged)
  Q_PROPERTY(int filter READ filter WRITE setFilter NOTIFY inputsChanged)
  Q_PROPERTY(bool showPersonal READ showPersonal WRITE setShowPersonal NOTIFY inputsChanged)
  Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY inputsChanged)
  Q_PROPERTY(int count READ count NOTIFY resultsChanged)

 public:
  enum Role {
    KindRole = Qt::UserRole + 1,  // "occasion" or "personal"
    DayKeyRole,
    DateLabelRole,
    TitleRole,
    FollowedRole,
    EntryRole,  // the entry map of occasionEntryMap
  };
  Q_ENUM(Role)

  explicit OccasionSearchModel(QObject* parent = nullptr);
  ~OccasionSearchModel() override;

  void classBegin() override {}
  void componentComplete() override;
  void bind(state::ProviderContainer& scope);

  bool active() const { return active_; }
  void setActive(bool active);
  int system() const { return static_cast<int>(system_); }
  void setSystem(int system);
  QString query() const { return query_; }
  void setQuery(const QString& query);
  int filter() const { return filter_; }
  void setFilter(int filter);
  bool showPersonal() const { return showPersonal_; }
  void setShowPersonal(bool value);
  bool dark() const { return dark_; }
  void setDark(bool dark);
  int count() const { return static_cast<int>(results_.size()); }
  // How many times the year's pairs were worked out (for tests).
  Q_INVOKABLE int indexBuilds() const { return indexBuilds_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 signals:
  void inputsChanged();
  void resultsChanged();

 private:
  void invalidateIndex();
  void refilter();

  state::ProviderContainer* scope_ = nullptr;
  std::vector<state::Subscription> subscriptions_;
  bool complete_ = false;
  bool active_ = false;
  CalendarSystem system_ = CalendarSystem::persian;
  QString query_;
  int filter_ = 0;
  bool showPersonal_ = false;
  bool dark_ = false;
  int indexBuilds_ = 0;
  // Built on demand while active; personal events are added only when shown.
  // Never changed in place: results point into the index they came from.
  std::shared_ptr<const OccasionSearchIndex> index_;
  bool indexHasEvents_ = false;
  std::vector<OccasionSearchResult> results_;
  // The index `results_` point into, kept for as long as they are the
  // model's rows: the view may still read a row (scrolling back to the top
  // as the search closes) after the index itself was dropped or rebuilt.
  std::shared_ptr<const OccasionSearchIndex> resultsIndex_;
};

}  // namespace orvanta
