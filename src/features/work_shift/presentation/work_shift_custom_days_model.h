#pragma once
// The days of the custom cycle as a list for the settings screen's rows: one
// row per day with its kind and its ordinal name. A new cycle changes only
// the rows that differ (the rest are kept), so a list view keeps its place
// and its made rows when one day is set, added or removed.
//
//   ListView { model: shifts.customDayModel; delegate: Row { required property int kind … } }
#include <vector>

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvanta {

class WorkShiftCustomDaysModel : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS

 public:
  enum Role { IndexRole = Qt::UserRole + 1, KindRole, NameRole };
  Q_ENUM(Role)

  struct Day {
    int kind = 0;
    QString name;
    friend bool operator==(const Day&, const Day&) = default;
  };

  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // Replaces the days: rows past the common length are inserted or removed,
  // rows that differ are announced as changed.
  void setDays(std::vector<Day> days);

 private:
  std::vector<Day> days_;
};

}  // namespace orvanta
