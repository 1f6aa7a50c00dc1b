#pragma once
// The list of all personal events as the application shares it: immutable,
// so the controller's state, the planner and the screens hold the same list
// without copying it.
#include <memory>
#include <vector>

#include "features/reminders/domain/reminder.h"

namespace orvanta {

class ReminderList {
 public:
  ReminderList() : items_(std::make_shared<const std::vector<Reminder>>()) {}
  explicit ReminderList(std::vector<Reminder> items)
      : items_(std::make_shared<const std::vector<Reminder>>(std::move(items))) {}

  const std::vector<Reminder>& items() const { return *items_; }
  std::size_t size() const { return items_->size(); }
  bool empty() const { return items_->empty(); }
  const Reminder& operator[](std::size_t i) const { return (*items_)[i]; }
  auto begin() const { return items_->begin(); }
  auto end() const { return items_->end(); }

  friend bool operator==(const ReminderList& a, const ReminderList& b) {
    return a.items_ == b.items_ || *a.items_ == *b.items_;
  }

 private:
  std::shared_ptr<const std::vector<Reminder>> items_;
};

}  // namespace orvanta
