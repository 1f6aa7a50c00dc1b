#pragma once
// The day rows of one page of the occasions screen. The pager makes one per
// page and sets its month; the rows come worked out by MonthOccasionsRows,
// with colours resolved for the theme.
//
//   delegate: MonthOccasionsTableModel { serial: screen.firstSerial + index; system: screen.system
//                                        filter: screen.filter; dark: Theme.dark }
//
// Each row's `entries` is a list of maps (kind, icon, iconSize, color, title,
// description, badge, trailing, occasion handle, route, title look).
#include <QAbstractListModel>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <vector>

#include "core/state/provider_container.h"
#include "features/calendar/domain/displayed_month.h"
#include "features/occasions/application/month_occasions_rows.h"

namespace orvanta {

class MonthOccasionsTableModel : public QAbstractListModel, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(int serial READ serial WRITE setSerial NOTIFY inputsChanged)
  Q_PROPERTY(int system READ system WRITE setSystem NOTIFY inputsChanged)
  Q_PROPERTY(int filter READ filter WRITE setFilter NOTIFY inputsChanged)
  Q_PROPERTY(bool showPersonal READ showPersonal WRITE setShowPersonal NOTIFY inputsChanged)
  Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY inputsChanged)
  // No day is listed: the page shows "No matching entries.".
  Q_PROPERTY(bool empty READ empty NOTIFY rebuilt)

 public:
  enum Role {
    DayKeyRole = Qt::UserRole + 1,
    DayNumberRole,
    WeekdayRole,
    OtherCalendarsRole,
    TodayRole,
    SelectedRole,
    HolidayRole,
    WashStopsRole,     // [{position, color}], empty without a wash
    WashHorizontalRole,
    RibbonStopsRole,   // [{position, color}], empty without a tone
    RibbonHorizontalRole,
    EntriesRole,
    AccessibleLabelRole,
  };
  Q_ENUM(Role)

  explicit MonthOccasionsTableModel(QObject* parent = nullptr);
  ~MonthOccasionsTableModel() override;

  void classBegin() override {}
  void componentComplete() override;
  void bind(state::ProviderContainer& scope);

  int serial() const { return serial_; }
  void setSerial(int serial);
  int system() const { return static_cast<int>(system_); }
  void setSystem(int system);
  int filter() const { return filter_; }
  void setFilter(int filter);
  bool showPersonal() const { return showPersonal_; }
  void setShowPersonal(bool value);
  bool dark() const { return dark_; }
  void setDark(bool dark);
  bool empty() const { return rows_.empty(); }
  const std::vector<OccasionDayRow>& rows() const { return rows_; }
  // How many times the rows were worked out (for tests).
  int builds() const { return builds_; }

  // A tap on a day row: the main calendar shows the page's month with the
  // day selected; the screen stays open.
  Q_INVOKABLE void selectDay(int row);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 signals:
  void inputsChanged();
  void rebuilt();

 private:
  void rebuild();

  state::ProviderContainer* scope_ = nullptr;
  std::vector<state::Subscription> subscriptions_;
  int serial_ = -1;
  CalendarSystem system_ = CalendarSystem::persian;
  int filter_ = 0;
  bool showPersonal_ = false;
  bool dark_ = false;
  bool complete_ = false;
  int builds_ = 0;
  std::vector<OccasionDayRow> rows_;
  std::vector<QVariantList> entries_;
};

}  // namespace orvanta
