#include "runner/standin/standin_host.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QUrl>
#include <memory>

#include "runner/core/text_utf.h"

namespace orvanta::runner {

namespace {

std::u16string programAdhanFolder() {
  const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("adhan")) + u'/';
  return folder.toStdU16String();
}

QQuickWindow* applicationWindow() {
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    if (auto* quick = qobject_cast<QQuickWindow*>(window)) return quick;
  }
  return nullptr;
}

constexpr const char* kDialogQml = R"qml(
import QtQuick
import QtQuick.Dialogs
FileDialog {
    nameFilters: ["JSON (*.json)"]
    defaultSuffix: "json"
}
)qml";

}  // namespace

FileDialogResult QuickFileDialogs::show(FileDialogKind kind, const std::u16string& suggestedName) {
  QQuickWindow* window = applicationWindow();
  QQmlEngine* engine = window ? qmlEngine(window) : nullptr;
  if (!engine) return {kDialogFailed, {}};
  QQmlComponent component(engine);
  component.setData(kDialogQml, QUrl(QStringLiteral("standin:/FileDialog.qml")));
  std::unique_ptr<QObject> dialog(component.beginCreate(engine->rootContext()));
  if (!dialog) return {kDialogFailed, {}};
  dialog->setProperty("parentWindow", QVariant::fromValue(static_cast<QWindow*>(window)));
  // FileDialog.OpenFile = 0, FileDialog.SaveFile = 2.
  dialog->setProperty("fileMode", kind == FileDialogKind::Save ? 2 : 0);
  if (kind == FileDialogKind::Save && !suggestedName.empty()) {
    dialog->setProperty("selectedFile", QUrl::fromLocalFile(QString::fromStdU16String(suggestedName)));
  }
  component.completeCreate();

  QEventLoop loop;
  QObject::connect(dialog.get(), SIGNAL(accepted()), &loop, SLOT(quit()));
  QObject::connect(dialog.get(), SIGNAL(rejected()), &loop, SLOT(quit()));
  QMetaObject::invokeMethod(dialog.get(), "open");
  loop.exec();
  // Dialog.Accepted is 1.
  const bool accepted = dialog->property("result").toInt() == 1;
  if (!accepted) return {kDialogCancelled, {}};
  const QUrl chosen = dialog->property("selectedFile").toUrl();
  if (!chosen.isLocalFile()) return {kDialogFailed, {}};
  return {0, chosen.toLocalFile().toStdString()};
}

StandinHost::StandinHost(channels::BinaryMessenger& messenger, std::string versionName, std::int32_t versionCode,
                         std::u16string adhanFolder)
    : tray_(messenger, kTrayChannel),
      backup_(messenger, kBackupChannel),
      // The version text is shown up to its first "+" (build metadata).
      version_{versionName.substr(0, versionName.find('+')), versionCode} {
  tray_.setMethodCallHandler([this](const channels::MethodCall& call, channels::MethodResponder out) {
    out.reply(handleTrayCall(call, trayServices_, version_));
  });
  backup_.setMethodCallHandler([this](const channels::MethodCall& call, channels::MethodResponder out) {
    out.reply(handleBackupCall(call, dialogs_));
  });
  timers_ = std::make_unique<QtWindowTimers>([this](unsigned id) {
    if (player_) player_->handleTimer(id);
  });
  player_ = std::make_unique<AdhanPlayer>(PlayerSeams{clock_, localTime_, timers_.get(), sound_, files_},
                                          adhanFolder.empty() ? programAdhanFolder() : std::move(adhanFolder));
  // No window to raise in process: the app's own window is already shown.
  adhan_ = std::make_unique<AdhanChannelHost>(messenger, *player_, std::function<void()>());
}

StandinHost::~StandinHost() {
  tray_.setMethodCallHandler({});
  backup_.setMethodCallHandler({});
  adhan_.reset();
  player_.reset();
}

}  // namespace orvanta::runner
