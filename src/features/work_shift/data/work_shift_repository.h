#pragma once
// The rota's settings, stored as compact JSON text under
// "work_shift.settings.v1".
//
//   WorkShiftRepository repository(store);
//   auto settings = repository.load();   // never throws
//   repository.save(settings);           // throws WorkShiftSaveError
//
// A stored value the decoder refuses reads as the default rota; it stays in
// the store until the next save replaces it, and is reported once as
// "work_shift.invalid_settings", never with its content.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/storage/key_value_store.h"
#include "features/work_shift/domain/work_shift.h"

namespace orvanta {

// The store did not write the settings.
class WorkShiftSaveError : public std::runtime_error {
 public:
  WorkShiftSaveError() : std::runtime_error("Could not save work shift settings.") {}
};

class WorkShiftRepository {
 public:
  static constexpr std::string_view kKey = "work_shift.settings.v1";
  static constexpr const char* kInvalidSettingsEvent = "work_shift.invalid_settings";

  // Receives the event name and the kind of the failure.
  using FailureReporter = std::function<void(const std::string& event, const std::string& errorKind)>;

  // Without a reporter, failures go to AppDiagnostics.failure.
  explicit WorkShiftRepository(std::shared_ptr<KeyValueStore> store, FailureReporter report = {});

  WorkShiftSettingsPtr load() const;
  void save(const WorkShiftSettings& settings) const;

 private:
  std::shared_ptr<KeyValueStore> store_;
  FailureReporter report_;
};

}  // namespace orvanta
