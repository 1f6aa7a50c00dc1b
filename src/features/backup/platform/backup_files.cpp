/*
 * Asks the native host for a path and then writes or reads the backup file on this side. Both
 * Windows operations await the path over a method channel first, turning an empty answer into
 * cancelled and an exception into failed, and only then touch the disk. Saving ends with a rename
 * over the chosen file, while opening checks size and encoding before handing back the text.
 */
#include "features/backup/platform/backup_files.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>

#include "core/channels/method_channel.h"

namespace orvanta {

namespace {

constexpr const char* kBackupChannel = "ir.orvanta/windows_backup";

// The host's answer as a path: a text, none for a cancelled dialog; an
// error, a missing handler or any other answer throws.
QCoro::Task<std::optional<QString>> askForPath(channels::BinaryMessenger& messenger, std::string method,
                                               channels::EncodableValue arguments) {
  // As a local of the coroutine, the channel lives in its frame and lasts across the wait for the
  // reply.
  channels::MethodChannel channel(messenger, kBackupChannel);
  const channels::MethodReply reply = co_await channel.invokeMethod(std::move(method), std::move(arguments));
  if (!reply.isSuccess()) throw std::runtime_error("the file dialog failed");
  if (reply.result.isNull()) co_return std::nullopt;
  const auto* path = reply.result.asString();
  if (!path || path->empty()) throw std::runtime_error("the file dialog answered no path");
  co_return QString::fromStdString(*path);
}

}  // namespace

QCoro::Task<BackupSaveResult> PlatformMenuBackupFiles::save(std::string, QString, QString, StoredValues) {
  co_return BackupSaveResult{std::nullopt, BackupFileStatus::failed};
}

QCoro::Task<BackupPick> PlatformMenuBackupFiles::open() { co_return BackupPick{BackupFileStatus::failed, std::nullopt}; }

WindowsBackupFiles::WindowsBackupFiles(channels::BinaryMessenger& messenger, LocalNow localNow)
    : messenger_(messenger), localNow_(std::move(localNow)) {
  // Calling an empty std::function throws, so the system clock fills in when no time source was
  // given.
  if (!localNow_) localNow_ = [] { return QDateTime::currentDateTime(); };
}

QString WindowsBackupFiles::defaultFileName(const QDateTime& localTime) {
  // In Qt's pattern MM is the month and mm the minutes, so the letter case matters.
  return QStringLiteral("Orvanta-") + QLocale::c().toString(localTime, QStringLiteral("yyyyMMdd-HHmmss")) +
         QStringLiteral(".json");
}

QCoro::Task<BackupSaveResult> WindowsBackupFiles::save(std::string content, QString, QString, StoredValues) {
  std::optional<QString> path;
  try {
    // The time source is called inside the try, so an exception from it ends as failed too.
    const std::string name = defaultFileName(localNow_()).toStdString();
    auto asking = askForPath(messenger_, "savePath", channels::EncodableMap{{"name", name}});
    path = co_await std::move(asking);
  } catch (const std::exception&) {
    co_return BackupSaveResult{std::nullopt, BackupFileStatus::failed};
  }
  if (!path) co_return BackupSaveResult{std::nullopt, BackupFileStatus::cancelled};

  QSaveFile file(*path);
  // The chain stops at the first step that fails. The byte count is compared because a write may
  // accept less than it was given, and flush() hands Qt's buffer to the system so that write
  // errors can show before the hook runs.
  const bool written = file.open(QIODevice::WriteOnly) &&
                       file.write(content.data(), qint64(content.size())) == qint64(content.size()) && file.flush();
  if (!written || (beforeReplace_ && !beforeReplace_())) {
    // Drops the temporary file and leaves whatever was at the chosen path untouched.
    file.cancelWriting();
    co_return BackupSaveResult{std::nullopt, BackupFileStatus::failed};
  }
  // commit() syncs the temporary file to disk before renaming it.
  if (!file.commit()) co_return BackupSaveResult{std::nullopt, BackupFileStatus::failed};
  co_return BackupSaveResult{path, BackupFileStatus::ok};
}

QCoro::Task<BackupPick> WindowsBackupFiles::open() {
  std::optional<QString> path;
  try {
    auto asking = askForPath(messenger_, "openPath", channels::EncodableValue());
    path = co_await std::move(asking);
  } catch (const std::exception&) {
    co_return BackupPick{BackupFileStatus::failed, std::nullopt};
  }
  if (!path) co_return BackupPick{BackupFileStatus::cancelled, std::nullopt};

  QFile file(*path);
  if (!file.open(QIODevice::ReadOnly)) co_return BackupPick{BackupFileStatus::failed, std::nullopt};
  // One byte past the limit tells a file that is too large without reading
  // the rest of it.
  const QByteArray bytes = file.read(kMaxReadBytes + 1);
  // This form of read() returns a short or empty array without signalling an error, so the file's
  // error state has to be checked to keep a partial read from passing as the whole file.
  if (file.error() != QFileDevice::NoError) co_return BackupPick{BackupFileStatus::failed, std::nullopt};
  file.close();
  // Exactly 2,000,000 bytes still pass; one more takes this return.
  if (bytes.size() > kMaxReadBytes) co_return BackupPick{BackupFileStatus::ok, std::string()};
  // Stateless treats the bytes as complete, so a multi-byte sequence cut off at the end is an
  // error instead of being held back for a next chunk.
  QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // decode() converts only when its result becomes a QString, so this has to come before
  // hasError(). The decoded text serves the check alone; the bytes themselves are returned.
  const QString decoded = strict.decode(bytes);
  if (strict.hasError()) co_return BackupPick{BackupFileStatus::ok, std::string()};
  co_return BackupPick{BackupFileStatus::ok, bytes.toStdString()};
}

}  // namespace orvanta
