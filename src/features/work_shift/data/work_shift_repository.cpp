/*
 * Loads and saves the rota as one text value, falling back to the default rota when nothing usable
 * is stored.
 */
#include "features/work_shift/data/work_shift_repository.h"

#include <QString>

#include "core/diagnostics/app_diagnostics.h"

namespace orvanta {

WorkShiftRepository::WorkShiftRepository(std::shared_ptr<KeyValueStore> store, FailureReporter report)
    : store_(std::move(store)), report_(std::move(report)) {}

WorkShiftSettingsPtr WorkShiftRepository::load() const {
  const auto stored = store_->get(kKey);
  // A missing value is normal on first use, so it is not reported.
  if (!stored) return WorkShiftSettings::makeDefault();
  // Null when the key holds another type; the failure kind below tells that case from a text the
  // decoder refused.
  const auto* text = std::get_if<std::string>(&*stored);
  if (text) {
    if (auto settings = WorkShiftSettings::tryDecode(*text)) return settings;
  }
  const std::string kind = text ? "InvalidWorkShiftSettings" : "WrongStoredType";
  if (report_) {
    report_(kInvalidSettingsEvent, kind);
  } else {
    AppDiagnostics::failure(QString::fromUtf8(kInvalidSettingsEvent),
                            ReportedError{QStringLiteral("FormatException"), QString::fromStdString(kind)});
  }
  return WorkShiftSettings::makeDefault();
}

void WorkShiftRepository::save(const WorkShiftSettings& settings) const {
  // The store signals failure by its return value, which becomes an exception here so that callers
  // cannot overlook it.
  if (!store_->setString(kKey, settings.toStoredText())) throw WorkShiftSaveError();
}

}  // namespace orvanta
