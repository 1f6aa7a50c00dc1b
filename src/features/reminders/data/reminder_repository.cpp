#include "features/reminders/data/reminder_repository.h"

#include <algorithm>
#include <charconv>

#include <QDebug>
#include <QString>

#include "core/diagnostics/app_diagnostics.h"
#include "features/reminders/data/reminder_list_codec.h"

namespace orvanta {

ReminderRepository::ReminderRepository(std::shared_ptr<KeyValueStore> store, FailureReporter report)
    : store_(std::move(store)), report_(std::move(report)) {}

std::vector<Reminder> ReminderRepository::load() {
  keptRecords_.clear();
  unpreserved_.reset();
  moveLegacyRescue();
  const auto stored = store_->get(kKey);
  if (!stored) return {};
  const auto* text = std::get_if<std::string>(&*stored);
  DecodedReminderList decoded;
  if (text) {
    decoded = ReminderListCodec::decode(*text);
  } else {
    decoded.unreadable = true;  // a value of another type
  }
  if (decoded.unreadable) {
    qDebug().noquote() << "Unreadable reminders value; keeping a copy under" << kRescuePrefix.data();
    unpreserved_ = *stored;
    preserveUnreadable();
    report("UnreadableReminderList");
    return {};
  }
  for (std::size_t i = 0; i < decoded.keptRecords.size(); ++i) {
    qDebug().noquote() << "Skipping invalid reminder:" << QString::fromStdString(decoded.failureTexts[i]);
  }
  if (!decoded.failureKinds.empty()) report(decoded.failureKinds.front());
  keptRecords_ = std::move(decoded.keptRecords);
  return std::move(decoded.events);
}

bool ReminderRepository::rescue(const PreferenceValue& value) {
  std::int64_t last = 0;
  for (const std::string& key : store_->keys()) {
    if (!key.starts_with(kRescuePrefix)) continue;
    if (const auto held = store_->get(key); held && *held == value) return true;
    const std::string_view number = std::string_view(key).substr(kRescuePrefix.size());
    std::int64_t n = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), n);
    if (error == std::errc() && end == number.data() + number.size()) last = std::max(last, n);
  }
  if (store_->set(std::string(kRescuePrefix) + std::to_string(last + 1), value)) return true;
  // The store keeps a refused value in memory; drop it so that the copy is
  // not mistaken for done.
  store_->reload();
  return false;
}

bool ReminderRepository::preserveUnreadable() {
  if (!unpreserved_) return true;
  if (!rescue(*unpreserved_)) return false;
  unpreserved_.reset();
  return true;
}

void ReminderRepository::moveLegacyRescue() {
  const auto legacy = store_->get(kLegacyUnreadableKey);
  // The old key goes only once its value is safe under a new one.
  if (legacy && rescue(*legacy)) (void)store_->remove(kLegacyUnreadableKey);
}

void ReminderRepository::save(const std::vector<Reminder>& events) {
  const bool written =
      preserveUnreadable() && store_->setString(kKey, ReminderListCodec::encode(events, keptRecords_));
  if (!written) {
    store_->reload();
    throw ReminderSaveError();
  }
}

void ReminderRepository::report(const std::string& errorKind) const {
  if (report_) {
    report_(kInvalidRecordEvent, errorKind);
    return;
  }
  // Only the kind of failure leaves the device, never a record's content.
  AppDiagnostics::failure(QString::fromUtf8(kInvalidRecordEvent),
                          ReportedError{QStringLiteral("StateError"), QString::fromStdString(errorKind)});
}

}  // namespace orvanta
