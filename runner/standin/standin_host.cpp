/*
 * Answers the tray, backup and adhan channels in the Linux program and shows the backup's file
 * dialogs through QML. A backup call becomes a dialog request; the reply is sent later, when the
 * dialog's signal passes through DialogAnswer to finish() and on to the stored answer. The pending
 * answer doubles as the mark that a dialog is open. The host also builds the adhan player on its
 * seams, and takes channel handlers, adhan host and player down in that order.
 */
#include "runner/standin/standin_host.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <QtCore/qdebug.h>
#include <memory>

#include "runner/core/text_utf.h"

namespace orvanta::runner {

namespace {

// The closing slash is added by hand because filePath() puts none after the last name, and the
// player's folder has to end in a separator.
std::u16string programAdhanFolder() {
  const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("adhan")) + u'/';
  return folder.toStdU16String();
}

// Takes the first Qt Quick window among the top-level ones; null when there is none, which makes
// the dialog request fail.
QQuickWindow* applicationWindow() {
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    if (auto* quick = qobject_cast<QQuickWindow*>(window)) return quick;
  }
  return nullptr;
}

// The engine that made the window or, for a window made in C++ (a view of
// the tests), its content.
QQmlEngine* engineOf(QQuickWindow* window) {
  if (!window) return nullptr;
  if (QQmlEngine* engine = qmlEngine(window)) return engine;
  for (QQuickItem* item : window->contentItem()->childItems()) {
    if (QQmlEngine* engine = qmlEngine(item)) return engine;
  }
  return nullptr;
}

// The one file type of both dialogs.
constexpr const char* kJsonFilter = "JSON (*.json)";

// Carries a dialog's answer (its QML signals) to the waiting question.
class DialogAnswer final : public QObject {
  Q_OBJECT

 public:
  // Being a child of the dialog, this object and its connections go when the dialog does. The
  // connections are by name because the signals are declared in QML and have no C++ member to
  // point to.
  DialogAnswer(QObject* dialog, std::function<void(const FileDialogResult&)> answer)
      : QObject(dialog), answer_(std::move(answer)) {
    connect(dialog, SIGNAL(chosen(QString)), this, SLOT(chosen(QString)));
    connect(dialog, SIGNAL(dismissed()), this, SLOT(dismissed()));
  }

 private slots:
  void chosen(const QString& path) {
    // An empty path counts as a failure, not as a choice; code 0 goes with a usable path.
    if (path.isEmpty()) return answer_({kDialogFailed, {}});
    answer_({0, path.toStdString()});
  }
  void dismissed() { answer_({kDialogCancelled, {}}); }

 private:
  std::function<void(const FileDialogResult&)> answer_;
};

}  // namespace

// Both are QPointers, so they read null if the engine has already deleted the objects. Deleting
// the component also drops the loading callback, and deleting the dialog drops its DialogAnswer;
// both hold this object's address.
QuickFileDialogs::~QuickFileDialogs() {
  delete dialog_;
  delete component_;
}

void QuickFileDialogs::show(FileDialogKind kind, const std::u16string& suggestedName, Answer answer) {
  if (pending_) {
    qWarning().noquote() << "backup.dialog_busy: a file dialog is already open";
    return answer({kDialogFailed, {}});
  }
  // Stored before create(), which may fail at once and then answers through finish().
  pending_ = std::move(answer);
  create(kind, suggestedName);
}

// Runs once for a ready component, or again from the status callback after loading. Window and
// engine are looked up afresh on that second run, as they may have changed meanwhile.
void QuickFileDialogs::create(FileDialogKind kind, const std::u16string& suggestedName) {
  QQuickWindow* window = applicationWindow();
  QQmlEngine* engine = engineOf(window);
  if (!engine) return finish({kDialogFailed, {}});
  auto* component = qobject_cast<QQmlComponent*>(component_.data());
  if (!component) {
    // Kept with the engine, which may end before the host.
    component = new QQmlComponent(engine, QUrl(QString::fromLatin1(kDialogUrl)), QQmlComponent::Asynchronous, engine);
    component_ = component;
  }
  // The dialogs' module may still be on its way (the window's types are read
  // on a loader thread at start-up): the question waits for it.
  if (component->isLoading()) {
    // The kind and name are captured by value because the caller's reference need not last until
    // loading ends. With the component as context, the callback cannot outlive it.
    QObject::connect(component, &QQmlComponent::statusChanged, component, [this, component, kind, suggestedName] {
      if (component->isLoading()) return;
      // Disconnected before going on, so a later status change cannot make a second dialog for the
      // same question.
      QObject::disconnect(component, &QQmlComponent::statusChanged, component, nullptr);
      create(kind, suggestedName);
    });
    return;
  }
  if (!component->isReady()) {
    qWarning().noquote() << "backup.dialog_failed: the file dialog could not be made:" << component->errorString();
    return finish({kDialogFailed, {}});
  }
  // Creation is split in two so that parentWindow is set before the dialog's completion handlers
  // run.
  QObject* dialog = component->beginCreate(engine->rootContext());
  if (!dialog) return finish({kDialogFailed, {}});
  // Keeps the QML garbage collector from deleting the dialog while it is open; the engine as
  // parent ends it at the latest.
  QQmlEngine::setObjectOwnership(dialog, QQmlEngine::CppOwnership);
  dialog->setParent(engine);
  dialog->setProperty("parentWindow", QVariant::fromValue(static_cast<QWindow*>(window)));
  component->completeCreate();
  dialog_ = dialog;
  new DialogAnswer(dialog, [this](const FileDialogResult& result) { finish(result); });
  const QString filter = QString::fromLatin1(kJsonFilter);
  if (kind == FileDialogKind::Save) {
    // A bare name: the dialog opens it in the documents folder.
    QMetaObject::invokeMethod(dialog, "openToSave",
                              Q_ARG(QVariant, QUrl::fromLocalFile(QString::fromStdU16String(suggestedName))),
                              Q_ARG(QVariant, filter));
  } else {
    QMetaObject::invokeMethod(dialog, "openToOpen", Q_ARG(QVariant, filter));
  }
}

void QuickFileDialogs::finish(const FileDialogResult& result) {
  // Deferred, because this usually runs inside a signal of that same dialog, and deleting the
  // sender there would pull it from under its own call.
  if (dialog_) dialog_->deleteLater();
  dialog_ = nullptr;
  // A second signal from the dialog finds no question waiting and ends here.
  if (!pending_) return;
  Answer answer = std::move(pending_);
  // Cleared before the call, so the answer may itself open the next dialog without being told that
  // one is busy.
  pending_ = nullptr;
  answer(result);
}

// For example, "1.4.2+17" is kept as "1.4.2"; without a "+" the whole text stays, since find()
// then gives npos.
StandinHost::StandinHost(channels::BinaryMessenger& messenger, std::string versionName, std::int32_t versionCode,
                         std::u16string adhanFolder, std::unique_ptr<SoundDevice> sound)
    : tray_(messenger, kTrayChannel),
      backup_(messenger, kBackupChannel),
      // The version text is shown up to its first "+" (build metadata).
      version_{versionName.substr(0, versionName.find('+')), versionCode} {
  tray_.setMethodCallHandler([this](const channels::MethodCall& call, channels::MethodResponder out) {
    out.reply(handleTrayCall(call, trayServices_, version_));
  });
  backup_.setMethodCallHandler([this](const channels::MethodCall& call, channels::MethodResponder out) {
    const std::optional<BackupDialogRequest> request = backupDialogRequest(call);
    if (!request) return out.reply(channels::MethodReply::notImplemented());
    // The responder is copied into the callback, as the reply is due after this handler has
    // returned.
    dialogs_.show(request->kind, request->suggestedName,
                  [out](const FileDialogResult& result) mutable { out.reply(backupDialogReply(result)); });
  });
  sound_ = sound ? std::move(sound) : std::make_unique<SystemSoundDevice>();
  // Made before the player, which takes the pointer; the check covers a timeout while there is no
  // player.
  timers_ = std::make_unique<QtWindowTimers>([this](unsigned id) {
    if (player_) player_->handleTimer(id);
  });
  player_ = std::make_unique<AdhanPlayer>(PlayerSeams{clock_, localTime_, timers_.get(), *sound_, files_},
                                          adhanFolder.empty() ? programAdhanFolder() : std::move(adhanFolder));
  // No window to raise in process: the app's own window is already shown.
  adhan_ = std::make_unique<AdhanChannelHost>(messenger, *player_, std::function<void()>());
}

// The handlers go first so no new call comes in. The adhan host was built on the player and goes
// before it, while the timers and the sound device the player was given still exist.
StandinHost::~StandinHost() {
  tray_.setMethodCallHandler({});
  backup_.setMethodCallHandler({});
  adhan_.reset();
  player_.reset();
}

}  // namespace orvanta::runner

#include "standin_host.moc"
