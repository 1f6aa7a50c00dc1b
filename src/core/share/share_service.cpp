/*
 * Shares text through the clipboard and files by saving them to a path the user picks. shareFile()
 * gives the chooser a callback that holds the bytes; when a path arrives, the callback writes the
 * file and reports the outcome. The provider at the end connects the chooser to the scope's
 * SaveFileRequests.
 */
#include "core/share/share_service.h"

#include "core/share/save_file_requests.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSaveFile>
#include <QtCore/qdebug.h>

namespace orvanta {

bool DesktopShareService::shareText(const QString& text, const QRectF&) {
  // The cast gives null without an application or with one that has no GUI, where the clipboard
  // can't be used.
  QClipboard* clipboard = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                                        : nullptr;
  if (!clipboard) {
    qWarning("share.no_clipboard: there is no clipboard to share to");
    return false;
  }
  clipboard->setText(text);
  // Reads the text back, so success means the clipboard really holds it.
  return clipboard->text() == text;
}

void DesktopShareService::shareFile(const QByteArray& bytes, const QString& fileName, const QString& mimeType,
                                    const QRectF&, ShareDone done) {
  // The bytes and `done` are captured by value because the answer may come after this call has
  // returned. A chooser that returns false must not call the callback, or `done` would run twice.
  const auto asked = chooser_ && chooser_(fileName, mimeType, [bytes, done](std::optional<QString> path) {
    if (!path) {
      done(ShareOutcome::cancelled);
      return;
    }
    done(writeFile(*path, bytes) ? ShareOutcome::shared : ShareOutcome::failed);
  });
  if (!asked) {
    qWarning("share.no_save_dialog: there is no save dialog to choose where the file goes");
    done(ShareOutcome::failed);
  }
}

bool DesktopShareService::writeFile(const QString& path, const QByteArray& bytes) {
  // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
  // leaves an existing file as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    qWarning().noquote() << "share.write_failed:" << file.errorString();
    return false;
  }
  // A short write counts as a failure too.
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    qWarning().noquote() << "share.write_failed:" << file.errorString();
    return false;
  }
  if (!file.commit()) {
    qWarning().noquote() << "share.write_failed:" << file.errorString();
    return false;
  }
  return true;
}

std::shared_ptr<DesktopShareService> desktopShareService(std::shared_ptr<SaveFileRequests> requests) {
  // The lambda shares ownership of the requests, keeping them alive as long as the service.
  return std::make_shared<DesktopShareService>(
      [requests = std::move(requests)](const QString& name, const QString& mimeType,
                                       DesktopShareService::PathAnswer answer) {
        return requests->ask(name, mimeType, std::move(answer));
      });
}

const state::Provider<std::shared_ptr<ShareService>> shareServiceProvider{
    "shareServiceProvider", [](state::Ref ref) -> std::shared_ptr<ShareService> {
      return desktopShareService(ref.read(saveFileRequestsProvider));
    }};

}  // namespace orvanta
