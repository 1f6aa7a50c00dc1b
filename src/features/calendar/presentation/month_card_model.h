#pragma once
// The month card's header and pager: which months exist (only those every
// calendar can show, so no page outside them is ever built), the displayed
// month, its title, year, weekday row, the other calendars' ranges and the
// "Go to today" and estimated-month flags. Pages themselves are
// MonthPageModels, made by the pager for the pages on screen.
//
//   MonthCardModel { id: card }
//   ListView { model: card.pageCount; currentIndex: card.currentIndex
//              onMovementEnded: card.settle(currentIndex) }
//   Button { enabled: card.canGoNext; onClicked: card.next() }
#include <QObject>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

#include "core/state/provider_container.h"

namespace orvanta {

class MonthCardModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(int pageCount READ pageCount NOTIFY changed)
  // The serial (year × 12 + month − 1) of page 0.
  Q_PROPERTY(int firstSerial READ firstSerial NOTIFY changed)
  Q_PROPERTY(int currentIndex READ currentIndex NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString titleAccessible READ titleAccessible NOTIFY changed)
  Q_PROPERTY(QString yearText READ yearText NOTIFY changed)
  Q_PROPERTY(int year READ year NOTIFY changed)
  Q_PROPERTY(int month READ month NOTIFY changed)
  Q_PROPERTY(int rows READ rows NOTIFY changed)
  Q_PROPERTY(bool canGoNext READ canGoNext NOTIFY changed)
  Q_PROPERTY(bool canGoPrevious READ canGoPrevious NOTIFY changed)
  Q_PROPERTY(QStringList weekdays READ weekdays NOTIFY changed)
  // The column of Friday in the weekday row.
  Q_PROPERTY(int fridayColumn READ fridayColumn NOTIFY changed)
  // Empty when the other calendars are hidden.
  Q_PROPERTY(QStringList otherRanges READ otherRanges NOTIFY changed)
  Q_PROPERTY(bool estimated READ estimated NOTIFY changed)
  Q_PROPERTY(bool showGoToToday READ showGoToToday NOTIFY changed)
  Q_PROPERTY(QStringList monthNames READ monthNames NOTIFY changed)
  Q_PROPERTY(int yearMin READ yearMin NOTIFY changed)
  Q_PROPERTY(int yearMax READ yearMax NOTIFY changed)
  Q_PROPERTY(double dayNumberScale READ dayNumberScale NOTIFY changed)
  Q_PROPERTY(bool showOtherCalendars READ showOtherCalendars NOTIFY changed)

 public:
  explicit MonthCardModel(QObject* parent = nullptr);
  ~MonthCardModel() override;

  void classBegin() override {}
  void componentComplete() override;
  void bind(state::ProviderContainer& scope);

  int pageCount() const { return pageCount_; }
  int firstSerial() const { return firstSerial_; }
  int currentIndex() const { return currentIndex_; }
  QString title() const { return title_; }
  QString titleAccessible() const { return titleAccessible_; }
  QString yearText() const { return yearText_; }
  int year() const { return year_; }
  int month() const { return month_; }
  int rows() const { return rows_; }
  bool canGoNext() const { return canGoNext_; }
  bool canGoPrevious() const { return canGoPrevious_; }
  QStringList weekdays() const { return weekdays_; }
  int fridayColumn() const { return fridayColumn_; }
  QStringList otherRanges() const { return otherRanges_; }
  bool estimated() const { return estimated_; }
  bool showGoToToday() const { return showGoToToday_; }
  QStringList monthNames() const { return monthNames_; }
  int yearMin() const { return yearMin_; }
  int yearMax() const { return yearMax_; }
  double dayNumberScale() const { return dayNumberScale_; }
  bool showOtherCalendars() const { return showOtherCalendars_; }

  Q_INVOKABLE void previous();
  Q_INVOKABLE void next();
  Q_INVOKABLE void goToToday();
  // The user settled on page `index` (a swipe): shows that month.
  Q_INVOKABLE void settle(int index);
  // The month dialog's choice, in the displayed year.
  Q_INVOKABLE void showMonth(int month);
  // The year wheel's choice, for the displayed month.
  Q_INVOKABLE void showYear(int year);
  // A year in the displayed calendar's digits.
  Q_INVOKABLE QString yearLabel(int year) const;
  // Selects a day (its day key "YYYY-MM-DD").
  Q_INVOKABLE void selectDay(const QString& dayKey);
  // Where a choice of a day's menu leads: "new" to a new event on the day,
  // "edit:<id>" to that event's editor for the day's occurrence; empty for
  // anything else.
  Q_INVOKABLE QString dayMenuRoute(const QString& value, const QString& dayKey) const;

 signals:
  void changed();

 private:
  void rebuild();

  state::ProviderContainer* scope_ = nullptr;
  std::vector<state::Subscription> subscriptions_;
  int pageCount_ = 0;
  int firstSerial_ = 0;
  int currentIndex_ = 0;
  QString title_;
  QString titleAccessible_;
  QString yearText_;
  int year_ = 1;
  int month_ = 1;
  int rows_ = 5;
  bool canGoNext_ = false;
  bool canGoPrevious_ = false;
  QStringList weekdays_;
  int fridayColumn_ = 6;
  QStringList otherRanges_;
  bool estimated_ = false;
  bool showGoToToday_ = false;
  QStringList monthNames_;
  int yearMin_ = 1;
  int yearMax_ = 1;
  double dayNumberScale_ = 1;
  bool showOtherCalendars_ = true;
};

}  // namespace orvanta
