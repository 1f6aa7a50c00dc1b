#pragma once
// The monthly prayer times ("/prayer-times/monthly"), one lunar hijri month
// per page.
//
// MonthlyPrayerModel: the screen — title, page count (every month from 1/1 to
// that of 31 December 3798, never listed), the initial page (today's hijri
// month at the place's own zone, read once), the page shown, the visible
// times and their chips, and the copy to the clipboard.
//
// MonthlyPrayerPageModel: one page — it watches its month's schedule while
// it exists (the schedule is dropped when no page watches it) and lays out
// each day's card.
//
//   MonthlyPrayerModel { id: monthly; onMessage: (text) => snack.show(text) }
//   ListView { model: monthly.pageCount; currentIndex: monthly.initialIndex
//              delegate: … MonthlyPrayerPageModel { index: model.index; visibleTimes: monthly.visibleTimes } }
#include <QObject>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

#include "core/state/provider_container.h"

namespace orvanta {

class MonthlyPrayerModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(QString title READ title NOTIFY changed)
  // Both known once the model has its scope.
  Q_PROPERTY(int pageCount READ pageCount NOTIFY changed)
  Q_PROPERTY(int initialIndex READ initialIndex NOTIFY changed)
  Q_PROPERTY(int current READ current WRITE setCurrent NOTIFY currentChanged)
  Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY currentChanged)
  Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY currentChanged)
  Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY currentChanged)
  // PrayerTime names, in the times' order.
  Q_PROPERTY(QStringList visibleTimes READ visibleTimes NOTIFY visibleChanged)
  // [{time, label}] for the eight times; a chip is selected while its time
  // is in visibleTimes.
  Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
  Q_PROPERTY(bool canCopy READ canCopy NOTIFY visibleChanged)

 public:
  explicit MonthlyPrayerModel(QObject* parent = nullptr);
  ~MonthlyPrayerModel() override;
  void classBegin() override {}
  void componentComplete() override;
  void bind(state::ProviderContainer& scope);

  QString title() const { return title_; }
  int pageCount() const { return pageCount_; }
  int initialIndex() const { return initialIndex_; }
  int current() const { return current_; }
  void setCurrent(int index);
  QString monthTitle() const { return monthTitleOf(current_); }
  bool canGoBack() const { return current_ >= 1; }
  bool canGoForward() const { return current_ + 1 < pageCount_; }
  QStringList visibleTimes() const;
  QVariantList chips() const;
  bool canCopy() const { return visible_ != 0; }

  // "Ramadan 1446" in hijri digits.
  Q_INVOKABLE QString monthTitleOf(int index) const;
  Q_INVOKABLE void setTimeVisible(const QString& time, bool visible);
  // Copies the month shown; says how it went through `message`.
  Q_INVOKABLE void copy();

 signals:
  void changed();
  void currentChanged();
  void visibleChanged();
  void message(const QString& text);

 private:
  void rebuild();

  state::ProviderContainer* scope_ = nullptr;
  std::vector<state::Subscription> subscriptions_;
  QString title_;
  int pageCount_ = 1;
  int initialIndex_ = 0;
  int current_ = 0;
  unsigned visible_ = 0;  // bit per PrayerTime
};

class MonthlyPrayerPageModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(int index READ index WRITE setIndex NOTIFY changed)
  Q_PROPERTY(QStringList visibleTimes READ visibleTimes WRITE setVisibleTimes NOTIFY changed)
  // Per day: {heading, solar, holiday, today, cells: [{short, time, accessible}]}
  Q_PROPERTY(QVariantList days READ days NOTIFY changed)
  Q_PROPERTY(double timeScale READ timeScale NOTIFY changed)

 public:
  explicit MonthlyPrayerPageModel(QObject* parent = nullptr);
  ~MonthlyPrayerPageModel() override;
  void classBegin() override {}
  void componentComplete() override;
  void bind(state::ProviderContainer& scope);

  int index() const { return index_; }
  void setIndex(int value);
  QStringList visibleTimes() const { return visibleTimes_; }
  void setVisibleTimes(const QStringList& value);
  QVariantList days() const { return days_; }
  double timeScale() const { return timeScale_; }

 signals:
  void changed();

 private:
  void watchMonth();
  void rebuild();

  state::ProviderContainer* scope_ = nullptr;
  std::vector<state::Subscription> subscriptions_;
  state::Subscription month_;
  bool complete_ = false;
  int index_ = -1;
  QStringList visibleTimes_;
  QVariantList days_;
  double timeScale_ = 1.0;
};

}  // namespace orvanta
