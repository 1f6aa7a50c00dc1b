/*
 * Carries save requests from the share service to the window's file dialog and the answers back. A
 * request arrives with a name and a MIME type and leaves as a suggested file URL and a name
 * filter; choose() or cancel() then returns the result to the service. The service is held by a
 * guarded pointer and may be absent, in which case the calls do nothing.
 */
#include "app/shell/qml/save_file_prompt.h"

#include <QDir>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QtCore/qdebug.h>

#include "core/app/scope/app_scope.h"
#include "core/share/save_file_requests.h"

namespace orvanta {

SaveFilePrompt::SaveFilePrompt(SaveFileRequests* requests, QObject* parent) : QObject(parent), requests_(requests) {
  if (!requests_) return;
  connect(requests_, &SaveFileRequests::saveRequested, this, [this](const QString& name, const QString& mimeType) {
    emit saveRequested(suggestedFileFor(name), nameFilterFor(mimeType));
  });
  connect(requests_, &SaveFileRequests::windowListeningChanged, this, &SaveFilePrompt::windowListeningChanged);
}

SaveFilePrompt* SaveFilePrompt::create(QQmlEngine* engine, QJSEngine*) {
  // Without a scope (tests of other screens) nothing asks this prompt.
  state::ProviderContainer* scope = AppScope::of(engine);
  return new SaveFilePrompt(scope ? scope->read(saveFileRequestsProvider).get() : nullptr, engine);
}

// False without a request service, even after QML has set the property to true.
bool SaveFilePrompt::windowListening() const { return requests_ && requests_->hasWindow(); }

void SaveFilePrompt::setWindowListening(bool listening) {
  if (requests_) requests_->setWindowListening(listening);
}

void SaveFilePrompt::choose(const QString& path) {
  if (!requests_) return;
  if (path.isEmpty()) {
    qWarning().noquote() << "share.not_a_local_file: the save dialog gave no file to write";
  }
  // An unusable answer (empty) fails the share rather than pass for cancelled.
  requests_->choose(path);
}

void SaveFilePrompt::cancel() {
  if (requests_) requests_->cancel();
}

// The match is exact: "text/calendar; charset=utf-8" would get the filter for all files.
QString SaveFilePrompt::nameFilterFor(const QString& mimeType) {
  if (mimeType == QLatin1String("text/calendar")) return QStringLiteral("Calendar files (*.ics)");
  return QStringLiteral("All files (*)");
}

}  // namespace orvanta

namespace orvanta {

// "plan.ics" becomes the file URL of plan.ics in the documents folder. The file itself need not
// exist; only the folder is checked.
QUrl SaveFilePrompt::suggestedFileFor(const QString& suggestedName) {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
  return QUrl::fromLocalFile(QDir(folder).filePath(suggestedName));
}

}  // namespace orvanta
