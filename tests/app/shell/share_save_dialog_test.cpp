#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "core/share/save_file_requests.h"
#include "core/share/share_service.h"
#include "shell_fixture.h"

namespace orvanta::testing {
namespace {

class ShareSaveDialog : public ShellFixture {
 protected:
  // The dialog opens in the documents folder (else home): a scratch one.
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toLocal8Bit());
  }
  QObject* dialog() { return window->findChild<QObject*>(QStringLiteral("shareSaveDialog")); }
  bool dialogOpen() { return dialog() && dialog()->property("visible").toBool(); }
  // The file name field of the open dialog.
  QQuickItem* nameField() { return window->findChild<QQuickItem*>(QStringLiteral("fileNameTextField")); }
  // Shares through the window's own service (the one the screens use).
  void share(const QByteArray& bytes, std::vector<ShareOutcome>& outcomes) {
    scope->read(shareServiceProvider)
        ->shareFile(bytes, QStringLiteral("Orvanta.ics"), QStringLiteral("text/calendar"), {},
                    [&outcomes](ShareOutcome outcome) { outcomes.push_back(outcome); });
  }

  // A visible button of the window (the dialog's) by its text.
  QQuickItem* button(const QString& text) {
    for (QQuickItem* item : visibleItems(window->contentItem())) {
      if (item->inherits("QQuickAbstractButton") && item->property("text").toString() == text) return item;
    }
    return nullptr;
  }
  // Types `text` into the dialog's name field in place of what it holds.
  void typeName(const QString& text) {
    QQuickItem* field = nameField();
    ASSERT_NE(field, nullptr);
    field->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Delete);
    for (const QChar c : text) QTest::keyClick(window, c.toLatin1());
    EXPECT_EQ(field->property("text").toString(), text);
  }
  QByteArray fileText(const QString& name) {
    QFile file(home.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
  }

  QTemporaryDir home;
};

TEST_F(ShareSaveDialog, AFileShareOpensTheSaveDialogAndWritesTheChosenFile) {
  start();
  // The window takes the requests from the start; the dialog itself is made
  // by the first one.
  ASSERT_TRUE(scope->read(saveFileRequestsProvider)->hasWindow());
  EXPECT_FALSE(dialogOpen());

  std::vector<ShareOutcome> outcomes;
  share("BEGIN:VCALENDAR", outcomes);
  ASSERT_TRUE(waitFor([this] { return dialogOpen(); }));
  EXPECT_EQ(dialog()->property("selectedFile").toUrl(), QUrl::fromLocalFile(home.filePath(QStringLiteral("Orvanta.ics"))));
  ASSERT_NE(nameField(), nullptr);
  EXPECT_EQ(nameField()->property("text").toString(), QStringLiteral("Orvanta.ics"));
  EXPECT_EQ(dialog()->property("nameFilters").toStringList(), QStringList{QStringLiteral("Calendar files (*.ics)")});
  EXPECT_TRUE(outcomes.empty());

  // Saved as suggested, in the folder the dialog opened on.
  const QString path = home.filePath(QStringLiteral("Orvanta.ics"));
  QMetaObject::invokeMethod(dialog(), "accept");
  ASSERT_TRUE(waitFor([&outcomes] { return !outcomes.empty(); }));
  EXPECT_EQ(outcomes, std::vector<ShareOutcome>{ShareOutcome::shared});
  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), "BEGIN:VCALENDAR");
}

TEST_F(ShareSaveDialog, ClosingTheDialogCancelsAndAnUnwritablePlaceFails) {
  start();
  std::vector<ShareOutcome> outcomes;
  share("x", outcomes);
  ASSERT_TRUE(waitFor([this] { return dialogOpen(); }));
  QMetaObject::invokeMethod(dialog(), "reject");
  ASSERT_TRUE(waitFor([&outcomes] { return !outcomes.empty(); }));
  EXPECT_EQ(outcomes, std::vector<ShareOutcome>{ShareOutcome::cancelled});

  // A folder where the file would go: it cannot be written.
  ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Orvanta.ics")));
  faults->expect(QStringLiteral("share.write_failed: Filename refers to a directory"));
  share("x", outcomes);
  ASSERT_TRUE(waitFor([this] { return dialogOpen(); }));
  QMetaObject::invokeMethod(dialog(), "accept");
  ASSERT_TRUE(waitFor([&outcomes] { return outcomes.size() == 2; }));
  EXPECT_EQ(outcomes[1], ShareOutcome::failed);
}

// Typed names are saved where the user says, the extension added when the
// name has none; Enter in the name field confirms, as the Save button does.
TEST_F(ShareSaveDialog, ATypedNameIsSavedWithItsExtensionByEnterOrTheSaveButton) {
  start();
  std::vector<ShareOutcome> outcomes;
  share("BEGIN:VCALENDAR 1", outcomes);
  ASSERT_TRUE(waitFor([this] { return dialogOpen() && nameField(); }));
  ASSERT_NE(button(QStringLiteral("Save")), nullptr) << "a save dialog says Save";
  EXPECT_EQ(button(QStringLiteral("Open")), nullptr);
  typeName(QStringLiteral("dentist"));
  QTest::keyClick(window, Qt::Key_Return);
  ASSERT_TRUE(waitFor([&outcomes] { return !outcomes.empty(); }));
  EXPECT_EQ(outcomes, std::vector<ShareOutcome>{ShareOutcome::shared});
  EXPECT_EQ(fileText(QStringLiteral("dentist.ics")), "BEGIN:VCALENDAR 1");
  ASSERT_TRUE(waitFor([this] { return !dialogOpen(); }));

  share("BEGIN:VCALENDAR 2", outcomes);
  ASSERT_TRUE(waitFor([this] { return dialogOpen() && nameField(); }));
  typeName(QStringLiteral("dentist 2.ics"));
  click(button(QStringLiteral("Save")));
  ASSERT_TRUE(waitFor([&outcomes] { return outcomes.size() == 2; }));
  EXPECT_EQ(outcomes[1], ShareOutcome::shared);
  EXPECT_EQ(fileText(QStringLiteral("dentist 2.ics")), "BEGIN:VCALENDAR 2");
}

// In Persian Qt's own texts are Persian (its translations for the language).
TEST_F(ShareSaveDialog, ThePersianDialogSpeaksPersian) {
  start(AppLanguage::persian);
  std::vector<ShareOutcome> outcomes;
  share("x", outcomes);
  ASSERT_TRUE(waitFor([this] { return dialogOpen() && nameField(); }));
  EXPECT_NE(button(QStringLiteral("ذخیره")), nullptr);
  EXPECT_NE(button(QStringLiteral("انصراف")), nullptr);
  click(button(QStringLiteral("انصراف")));
  ASSERT_TRUE(waitFor([&outcomes] { return !outcomes.empty(); }));
  EXPECT_EQ(outcomes, std::vector<ShareOutcome>{ShareOutcome::cancelled});
}

}  // namespace
}  // namespace orvanta::testing
