#include "features/reminders/data/reminder_repository.h"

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
    qDebug().noquote() << "Unreadable reminders value; keeping a copy under" << kUnreadableKey.data();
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

bool ReminderRepository::preserveUnreadable() {
  if (!unpreserved_) return true;
  const auto copy = store_->get(kUnreadableKey);
  if ((copy && *copy == *unpreserved_) || store_->set(kUnreadableKey, *unpreserved_)) {
    unpreserved_.reset();
    return true;
  }
  // The store keeps a refused value in memory; drop it so that the copy is
  // not mistaken for done.
  store_->reload();
  return false;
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
