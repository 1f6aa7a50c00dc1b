#pragma once
// The state of the occasions screen: the month on screen (its own, apart
// from the main calendar's), the months it may page through, the filter and
// the flags, the search mode and the refresh started here.
//
//   MonthOccasionsScreenModel { id: screenModel; dark: Theme.dark }
//   pager.model: screenModel.pageCount   // page i shows firstSerial + i
//   onMessage: (text) => snack.show(text)
//
// The opening month is read once from the main calendar when the screen is
// created. Pages are bounded: only months whose every day converts in all
// three calendars are offered, so no page fails to build.
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <vector>

#include "core/state/alive_token.h"
#include "core/state/provider_container.h"
#include "features/calendar/domain/displayed_month.h"

namespace orvanta {

class MonthOccasionsScreenModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(int system READ system NOTIFY monthChanged)
  Q_PROPERTY(int firstSerial READ firstSerial NOTIFY boundsChanged)
  Q_PROPERTY(int pageCount READ pageCount NOTIFY boundsChanged)
  Q_PROPERTY(int serial READ serial NOTIFY monthChanged)
  Q_PROPERTY(int currentIndex READ currentIndex NOTIFY monthChanged)
  Q_PROPERTY(QString heading READ heading NOTIFY monthChanged)
  Q_PROPERTY(bool canGoPrevious READ canGoPrevious NOTIFY monthChanged)
  Q_PROPERTY(bool canGoNext READ canGoNext NOTIFY monthChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  Q_PROPERTY(int filter READ filter WRITE setFilter NOTIFY filterChanged)
  Q_PROPERTY(bool showPersonal READ showPersonal WRITE setShowPersonal NOTIFY showPersonalChanged)
  // Nothing on this screen switches it on (no device calendars here).
  Q_PROPERTY(bool showDevice READ showDevice CONSTANT)
  Q_PROPERTY(bool searching READ searching NOTIFY searchingChanged)
  Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)

 public:
  explicit MonthOccasionsScreenModel(QObject* parent = nullptr);
  ~MonthOccasionsScreenModel() override;

  void classBegin() override {}
  void componentComplete() override;
  void bind(state::ProviderContainer& scope);

  int system() const { return static_cast<int>(month_.system); }
  int firstSerial() const { return static_cast<int>(first_.serial()); }
  int pageCount() const { return static_cast<int>(last_.serial() - first_.serial() + 1); }
  int serial() const { return static_cast<int>(month_.serial()); }
  int currentIndex() const { return static_cast<int>(month_.serial() - first_.serial()); }
  QString heading() const { return heading_; }
  bool canGoPrevious() const { return month_.serial() > first_.serial(); }
  bool canGoNext() const { return month_.serial() < last_.serial(); }
  bool busy() const { return refreshing_ || loading_; }
  int filter() const { return filter_; }
  void setFilter(int filter);
  bool showPersonal() const { return showPersonal_; }
  void setShowPersonal(bool value);
  bool showDevice() const { return false; }
  bool searching() const { return searching_; }
  QString query() const { return query_; }
  void setQuery(const QString& query);
  const DisplayedMonth& month() const { return month_; }

  // The page that fills most of the view changed (also mid-swipe): the
  // header follows it. Indices outside the bounds are ignored.
  Q_INVOKABLE void followPage(int index);
  // The page index of a step from the current month, clamped to the bounds.
  Q_INVOKABLE int stepIndex(int delta) const;
  Q_INVOKABLE void openSearch();
  // Leaves search mode and clears the query; the filter and flags stay.
  Q_INVOKABLE void closeSearch();
  // A forced refresh of the occasions; while one started here runs, further
  // presses do nothing. Ends with one message.
  Q_INVOKABLE void refresh();
  // The month and year of a page, for the heading and accessibility.
  Q_INVOKABLE QString monthYearOf(int index) const;
  // For tests: how many refreshes this screen started.
  Q_INVOKABLE int refreshesStarted() const { return refreshesStarted_; }

 signals:
  void monthChanged();
  void boundsChanged();
  void busyChanged();
  void filterChanged();
  void showPersonalChanged();
  void searchingChanged();
  void queryChanged();
  // A snack bar's text.
  void message(const QString& text);

 private:
  void updateHeading();
  void updateLoading();
  void finishRefresh();

  state::ProviderContainer* scope_ = nullptr;
  std::vector<state::Subscription> subscriptions_;
  state::AliveFlag alive_;
  DisplayedMonth month_;
  DisplayedMonth first_;
  DisplayedMonth last_;
  QString heading_;
  bool refreshing_ = false;
  bool loading_ = false;
  int filter_ = 0;
  bool showPersonal_ = false;
  bool searching_ = false;
  QString query_;
  int refreshesStarted_ = 0;
};

}  // namespace orvanta
