#pragma once
// The work-shift table's header and pager: the shown month (the anchor), its
// title, the pages that exist (only the months every calendar can convert),
// the cycle summary and the copy action. Month pages are WorkShiftMonthModels
// made by the pager for the pages on screen.
//
//   WorkShiftScheduleModel { id: schedule; onCopied: function (ok) { … } }
//   ListView { model: schedule.pageCount
//              delegate: WorkShiftMonthModel { page: schedule.firstPage + index } }
//
// Page numbers count the months of the years 1..9999 (year × 12 + month − 13)
// in the primary calendar; when that calendar changes the table re-seeds to
// today's month in the new one.
#include <vector>

#include <QAbstractListModel>
#include <QColor>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "core/state/provider_container.h"

namespace orvanta {

class WorkShiftScheduleModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  // The table's calendar (a CalendarSystem).
  Q_PROPERTY(int system READ system NOTIFY systemChanged)
  Q_PROPERTY(int firstPage READ firstPage NOTIFY systemChanged)
  Q_PROPERTY(int pageCount READ pageCount NOTIFY systemChanged)
  // The shown month's page and its index among the pages that exist.
  Q_PROPERTY(int currentPage READ currentPage NOTIFY pageChanged)
  Q_PROPERTY(int currentIndex READ currentIndex NOTIFY pageChanged)
  Q_PROPERTY(QString title READ title NOTIFY pageChanged)
  // A valid start date.
  Q_PROPERTY(bool configured READ configured NOTIFY settingsChanged)
  Q_PROPERTY(bool hasPattern READ hasPattern NOTIFY settingsChanged)
  Q_PROPERTY(bool canCopy READ canCopy NOTIFY settingsChanged)
  // The cycle's runs: [{kind, count, label}].
  Q_PROPERTY(QVariantList summary READ summary NOTIFY settingsChanged)
  Q_PROPERTY(QString patternText READ patternText NOTIFY settingsChanged)

 public:
  // Runs from which the summary folds into an expandable tile.
  static constexpr int kCollapsedRuns = 5;

  explicit WorkShiftScheduleModel(QObject* parent = nullptr);
  ~WorkShiftScheduleModel() override;

  void classBegin() override {}
  void componentComplete() override;
  void bind(state::ProviderContainer& scope);

  int system() const { return system_; }
  int firstPage() const { return firstPage_; }
  int pageCount() const { return lastPage_ - firstPage_ + 1; }
  int currentPage() const { return currentPage_; }
  int currentIndex() const { return currentPage_ - firstPage_; }
  QString title() const { return title_; }
  bool configured() const { return configured_; }
  bool hasPattern() const { return hasPattern_; }
  bool canCopy() const { return configured_ && hasPattern_; }
  QVariantList summary() const { return summary_; }
  QString patternText() const { return patternText_; }

  // The pager settled on the page at `index`; outside the pages nothing
  // happens.
  Q_INVOKABLE void settle(int index);
  // Puts the shown month's text on the clipboard; reports with copied().
  Q_INVOKABLE void copy();

 signals:
  void systemChanged();
  void pageChanged();
  void settingsChanged();
  void copied(bool ok);

 private:
  void seed();
  void refreshTitle();
  void refreshSettings();

  state::ProviderContainer* scope_ = nullptr;
  std::vector<state::Subscription> subscriptions_;
  int system_ = 0;
  int firstPage_ = 0;
  int lastPage_ = -1;  // no pages until bound
  int currentPage_ = 0;
  QString title_;
  bool configured_ = false;
  bool hasPattern_ = false;
  QVariantList summary_;
  QString patternText_;
};

// One month page of the table: a row per day.
class WorkShiftMonthModel : public QAbstractListModel, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
  Q_PROPERTY(int system READ system WRITE setSystem NOTIFY systemChanged)
  Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
  Q_PROPERTY(int count READ count NOTIFY rebuilt)

 public:
  enum Role {
    DayKeyRole = Qt::UserRole + 1,
    RowKeyRole,
    DayTextRole,
    TitleRole,
    SubtitleRole,
    KindRole,  // -1 without a shift
    ChipLabelRole,
    ShiftBackgroundRole,
    ShiftForegroundRole,
    HolidayRole,
    TodayRole,
  };
  Q_ENUM(Role)

  explicit WorkShiftMonthModel(QObject* parent = nullptr);
  ~WorkShiftMonthModel() override;

  void classBegin() override {}
  void componentComplete() override;
  void bind(state::ProviderContainer& scope);

  int page() const { return page_; }
  void setPage(int page);
  int system() const { return system_; }
  void setSystem(int system);
  bool dark() const { return dark_; }
  void setDark(bool dark);
  int count() const { return static_cast<int>(rows_.size()); }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 signals:
  void pageChanged();
  void systemChanged();
  void darkChanged();
  void rebuilt();

 private:
  void rebuild();

  struct Row {
    QString dayKey, rowKey, dayText, title, subtitle, chipLabel;
    int kind = -1;
    QColor background, foreground;
    bool holiday = false;
    bool today = false;
  };

  state::ProviderContainer* scope_ = nullptr;
  std::vector<state::Subscription> subscriptions_;
  int page_ = -1;
  int system_ = 0;
  bool dark_ = false;
  bool complete_ = false;
  std::vector<Row> rows_;
};

}  // namespace orvanta
