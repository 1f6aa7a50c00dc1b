#include "runner/core/backup/backup_call_handler.h"

#include "runner/core/channel_args.h"

namespace orvanta::runner {

using channels::MethodReply;

MethodReply handleBackupCall(const channels::MethodCall& call, FileDialogs& dialogs) {
  FileDialogKind kind;
  if (call.method == "savePath") {
    kind = FileDialogKind::Save;
  } else if (call.method == "openPath") {
    kind = FileDialogKind::Open;
  } else {
    return MethodReply::notImplemented();
  }
  const auto* map = call.arguments.asMap();
  // The open dialog takes no name, whatever the call carries.
  const std::u16string name = map && kind == FileDialogKind::Save ? mapString(*map, "name") : std::u16string();
  const FileDialogResult result = dialogs.show(kind, name);
  if (result.result == kDialogCancelled) return MethodReply::success();
  if (result.result < 0 || result.path.empty()) return MethodReply::error("file_dialog_failed", "");
  return MethodReply::success(result.path);
}

}  // namespace orvanta::runner
