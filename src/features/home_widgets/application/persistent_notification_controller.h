#pragma once
// Holds the persistent-notification settings for the whole run and is their
// only writer. A change replaces the state at once and then stores the whole
// record; writes happen in the order of the changes. Each change reports its
// own write: a failed write leaves the new value in memory and does not stop
// later changes from being stored.
#include <string>

#include "core/state/notifier.h"
#include "features/home_widgets/domain/persistent_notification_settings.h"

namespace orvanta {

class PersistentNotificationController : public state::Notifier<PersistentNotificationSettings> {
 public:
  // The stored settings; defaults for a missing or unreadable record.
  PersistentNotificationSettings build(state::Ref ref) override;

  // Change one value and store the record; true once it is on disk. A value
  // that no read accepts (a colour that is no colour) changes nothing and
  // gives false.
  bool set(const std::string& key, bool value);
  bool setNumber(const std::string& key, double value);

 private:
  bool change(const std::string& key, const nlohmann::ordered_json& value);
};

inline const state::NotifierProvider<PersistentNotificationController> persistentNotificationProvider{
    "persistentNotificationProvider"};

}  // namespace orvanta
