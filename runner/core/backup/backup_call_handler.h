#pragma once

// Answers of the backup channel: the save and open file dialogs.

#include <cstdint>
#include <optional>
#include <string>

#include "core/channels/codec/standard_codec.h"

namespace orvanta::runner {

inline constexpr const char* kBackupChannel = "ir.orvanta/windows_backup";

enum class FileDialogKind { Save, Open };

// A dialog's outcome: a Windows result code and, on success, the chosen path
// in UTF-8.
struct FileDialogResult {
  std::int32_t result = 0;
  std::string path;
};

// What the user cancelling a dialog answers: HRESULT_FROM_WIN32(ERROR_CANCELLED).
inline constexpr std::int32_t kDialogCancelled = static_cast<std::int32_t>(0x800704C7u);
inline constexpr std::int32_t kDialogFailed = static_cast<std::int32_t>(0x80004005u);  // E_FAIL

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // Shows the dialog modally; `suggestedName` fills the save dialog's name.
  virtual FileDialogResult show(FileDialogKind kind, const std::u16string& suggestedName) = 0;
};

// "savePath" and "openPath": the path, null when cancelled, or the error
// "file_dialog_failed" with an empty message.
channels::MethodReply handleBackupCall(const channels::MethodCall& call, FileDialogs& dialogs);

// The same in two steps, for a host whose dialogs answer later: the dialog a
// call asks for (none: the method is not implemented), then the reply to
// its outcome.
struct BackupDialogRequest {
  FileDialogKind kind;
  std::u16string suggestedName;
};
std::optional<BackupDialogRequest> backupDialogRequest(const channels::MethodCall& call);
channels::MethodReply backupDialogReply(const FileDialogResult& result);

}  // namespace orvanta::runner
