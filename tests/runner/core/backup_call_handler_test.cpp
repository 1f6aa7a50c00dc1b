/*
 * Drives handleBackupCall with a scripted dialog and compares complete replies. A method name and
 * arguments go in, the handler asks the dialog for a path, and the scripted result comes back as a
 * path, an empty success or an error. The dialog also records its requests, so the test checks
 * both sides of the handler.
 */
#include "runner/core/backup/backup_call_handler.h"

#include <gtest/gtest.h>

namespace orvanta::runner {
namespace {

using channels::EncodableMap;
using channels::EncodableValue;
using channels::MethodCall;
using channels::MethodReply;

struct ScriptedDialogs : FileDialogs {
  // Stays in force until a test replaces it, so calls in a row get the same answer.
  FileDialogResult next{0, "C:\\Users\\u\\backup.json"};
  std::vector<std::pair<FileDialogKind, std::u16string>> shown;
  FileDialogResult show(FileDialogKind kind, const std::u16string& name) override {
    shown.emplace_back(kind, name);
    return next;
  }
};

TEST(BackupChannel, PathsCancelAndFailures) {
  ScriptedDialogs d;
  auto call = [&](const char* m, EncodableValue args = {}) { return handleBackupCall(MethodCall{m, args}, d); };

  EXPECT_EQ(call("savePath", EncodableMap{{"name", "orvanta-backup.json"}}),
            MethodReply::success("C:\\Users\\u\\backup.json"));
  // A missing or non-string name is no error: the dialog still opens, with an empty name.
  EXPECT_EQ(call("savePath"), MethodReply::success("C:\\Users\\u\\backup.json"));
  EXPECT_EQ(call("savePath", EncodableMap{{"name", 3}}), MethodReply::success("C:\\Users\\u\\backup.json"));
  EXPECT_EQ(call("openPath", EncodableMap{{"name", "ignored.json"}}), MethodReply::success("C:\\Users\\u\\backup.json"));
  using Shown = std::pair<FileDialogKind, std::u16string>;
  EXPECT_EQ(d.shown, (std::vector<Shown>{{FileDialogKind::Save, u"orvanta-backup.json"},
                                         {FileDialogKind::Save, u""},
                                         {FileDialogKind::Save, u""},
                                         {FileDialogKind::Open, u""}}));

  // Cancelling is a success without a value, which keeps it apart from a failure.
  d.next = {kDialogCancelled, ""};
  EXPECT_EQ(call("savePath"), MethodReply::success());
  EXPECT_EQ(call("openPath"), MethodReply::success());

  const auto failed = MethodReply::error("file_dialog_failed", "");
  d.next = {static_cast<std::int32_t>(0x80070005u), ""};
  EXPECT_EQ(call("openPath"), failed);
  d.next = {0, ""};
  EXPECT_EQ(call("savePath"), failed) << "no usable path";

  // Unknown names, including a wrong case, must be turned away before a dialog opens, so the count
  // stays put.
  const auto shownBefore = d.shown.size();
  EXPECT_TRUE(call("pickPath").isNotImplemented());
  EXPECT_TRUE(call("SavePath").isNotImplemented());
  EXPECT_EQ(d.shown.size(), shownBefore);
}

}  // namespace
}  // namespace orvanta::runner
