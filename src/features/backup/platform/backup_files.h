#pragma once

// Access to backup files chosen by the user. Start-up picks the access: the
// platform menu's (the default; it offers no files on the desktop) or the
// native host's file dialogs over "ir.orvanta/windows_backup".
//
//   BackupSaveResult saved = co_await files->save(content, shareTitle, savedTemplate, widgets);
//   BackupPick pick = co_await files->open();   // pick.text with BackupFileStatus::ok
//
// Neither operation throws: every failure arrives as a status.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QDateTime>
#include <QString>
#include <qcoro/qcorotask.h>

#include "core/channels/codec/binary_messenger.h"
#include "core/state/state.h"
#include "features/backup/domain/stored_value.h"

namespace orvanta {

enum class BackupFileStatus { ok, cancelled, failed, denied };

struct BackupSaveResult {
  // Where the file went; none unless the status is ok and a path is known.
  std::optional<QString> path;
  BackupFileStatus status = BackupFileStatus::failed;
  friend bool operator==(const BackupSaveResult&, const BackupSaveResult&) = default;
};

struct BackupPick {
  BackupFileStatus status = BackupFileStatus::failed;
  // The file's text, only with ok; empty for a file that is too large or
  // not UTF-8 (which the screen reports as not a backup).
  std::optional<std::string> text;
  friend bool operator==(const BackupPick&, const BackupPick&) = default;
};

class BackupFiles {
 public:
  virtual ~BackupFiles() = default;
  // `shareTitle` and `savedMessageTemplate` ("… {path}") are for platforms
  // that share the file or announce it themselves.
  virtual QCoro::Task<BackupSaveResult> save(std::string content, QString shareTitle, QString savedMessageTemplate,
                                             StoredValues widgets) = 0;
  virtual QCoro::Task<BackupPick> open() = 0;
};

// Backup files through the platform menu: the default. The desktop's menu
// has no file access, so both operations answer failed.
class PlatformMenuBackupFiles final : public BackupFiles {
 public:
  QCoro::Task<BackupSaveResult> save(std::string content, QString shareTitle, QString savedMessageTemplate,
                                     StoredValues widgets) override;
  QCoro::Task<BackupPick> open() override;
};

// Backup files through the native host's save and open dialogs; this side
// reads and writes the file. A save goes through a temporary file renamed
// over the chosen one, so an existing file stays whole until the new content
// is complete on disk.
class WindowsBackupFiles final : public BackupFiles {
 public:
  // Files read for a restore are cut off after this many bytes (and then
  // count as not a backup).
  static constexpr qint64 kMaxReadBytes = 2'000'000;

  using LocalNow = std::function<QDateTime()>;
  // The messenger must outlive this object.
  explicit WindowsBackupFiles(channels::BinaryMessenger& messenger, LocalNow localNow = {});

  QCoro::Task<BackupSaveResult> save(std::string content, QString shareTitle, QString savedMessageTemplate,
                                     StoredValues widgets) override;
  QCoro::Task<BackupPick> open() override;

  // "Orvanta-20261217-021028.json" for that local time, in Latin digits.
  static QString defaultFileName(const QDateTime& localTime);

  // Test seam: called once the new content is complete in the temporary
  // file, before it replaces the chosen one; false abandons the save.
  void setBeforeReplaceHookForTesting(std::function<bool()> hook) { beforeReplace_ = std::move(hook); }

 private:
  channels::BinaryMessenger& messenger_;
  LocalNow localNow_;
  std::function<bool()> beforeReplace_;
};

inline const state::Provider<std::shared_ptr<BackupFiles>> backupFilesProvider{
    "backupFilesProvider",
    [](state::Ref) -> std::shared_ptr<BackupFiles> { return std::make_shared<PlatformMenuBackupFiles>(); }};

}  // namespace orvanta
