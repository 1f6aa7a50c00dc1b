#pragma once

#include <windows.h>

#include "runner/core/backup/backup_call_handler.h"

namespace orvanta::runner {

// The shell's save and open dialogs for backup files (JSON), owned by a
// window. Needs the single-threaded COM apartment of the program's thread.
class ShellFileDialogs : public FileDialogs {
 public:
  explicit ShellFileDialogs(HWND owner) : owner_(owner) {}
  FileDialogResult show(FileDialogKind kind, const std::u16string& suggestedName) override;

 private:
  HWND owner_;
};

}  // namespace orvanta::runner
