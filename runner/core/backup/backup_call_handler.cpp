/*
 * Answers the save and open dialog calls in two halves, a request and a reply to its outcome.
 * handleBackupCall joins the halves around one show call, so the direct and the two-step way give
 * the same answers. An unknown method never reaches a dialog.
 */
#include "runner/core/backup/backup_call_handler.h"

#include "runner/core/channel_args.h"

namespace orvanta::runner {

using channels::MethodReply;

std::optional<BackupDialogRequest> backupDialogRequest(const channels::MethodCall& call) {
  FileDialogKind kind;
  if (call.method == "savePath") {
    kind = FileDialogKind::Save;
  } else if (call.method == "openPath") {
    kind = FileDialogKind::Open;
  } else {
    return std::nullopt;
  }
  const auto* map = call.arguments.asMap();
  // The open dialog takes no name, whatever the call carries.
  return BackupDialogRequest{kind, map && kind == FileDialogKind::Save ? mapString(*map, "name") : std::u16string()};
}

MethodReply backupDialogReply(const FileDialogResult& result) {
  // The cancel code is negative as well, so it must be tested before the failure check, or
  // cancelling would answer an error.
  if (result.result == kDialogCancelled) return MethodReply::success();
  if (result.result < 0 || result.path.empty()) return MethodReply::error("file_dialog_failed", "");
  return MethodReply::success(result.path);
}

MethodReply handleBackupCall(const channels::MethodCall& call, FileDialogs& dialogs) {
  const std::optional<BackupDialogRequest> request = backupDialogRequest(call);
  if (!request) return MethodReply::notImplemented();
  return backupDialogReply(dialogs.show(request->kind, request->suggestedName));
}

}  // namespace orvanta::runner
