/*
 * Serves a vector of days as a flat list and takes a whole new vector at a time, telling views of
 * the difference as rows cut or added at the end plus one range of changed rows.
 */
#include "features/work_shift/presentation/work_shift_custom_days_model.h"

#include <algorithm>

namespace orvanta {

int WorkShiftCustomDaysModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(days_.size());
}

QVariant WorkShiftCustomDaysModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const Day& day = days_[std::size_t(index.row())];
  switch (role) {
    case IndexRole: return index.row();
    case KindRole: return day.kind;
    case NameRole: return day.name;
    default: return {};
  }
}

QHash<int, QByteArray> WorkShiftCustomDaysModel::roleNames() const {
  return {{IndexRole, "dayIndex"}, {KindRole, "kind"}, {NameRole, "name"}};
}

void WorkShiftCustomDaysModel::setDays(std::vector<Day> days) {
  const int before = int(days_.size());
  const int after = int(days.size());
  const int common = std::min(before, after);
  int firstChanged = -1;
  int lastChanged = -1;
  // Compared first, because the old days are overwritten below.
  for (int i = 0; i < common; ++i) {
    if (days_[std::size_t(i)] == days[std::size_t(i)]) continue;
    if (firstChanged < 0) firstChanged = i;
    lastChanged = i;
  }
  if (after < before) {
    beginRemoveRows({}, after, before - 1);
    days_.resize(std::size_t(after));
    endRemoveRows();
  }
  for (int i = 0; i < common; ++i) days_[std::size_t(i)] = days[std::size_t(i)];
  // One range spans the first to the last difference: changes in rows 1 and 4 also announce 2 and
  // 3. IndexRole is left out, since a kept row keeps its number.
  if (firstChanged >= 0) emit dataChanged(index(firstChanged), index(lastChanged), {KindRole, NameRole});
  if (after > before) {
    beginInsertRows({}, before, after - 1);
    days_.insert(days_.end(), days.begin() + before, days.end());
    endInsertRows();
  }
}

}  // namespace orvanta
