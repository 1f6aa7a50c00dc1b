#include "core/share/share_service.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSaveFile>
#include <QtCore/qdebug.h>

namespace orvanta {

bool DesktopShareService::shareText(const QString& text, const QRectF&) {
  QClipboard* clipboard = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                                        : nullptr;
  if (!clipboard) {
    qWarning("share.no_clipboard: there is no clipboard to share to");
    return false;
  }
  clipboard->setText(text);
  return clipboard->text() == text;
}

bool DesktopShareService::shareFile(const QByteArray& bytes, const QString& fileName, const QString&, const QRectF&) {
  if (!chooser_) return false;
  const std::optional<QString> path = chooser_(fileName);
  if (!path || path->isEmpty()) return false;
  return writeFile(*path, bytes);
}

bool DesktopShareService::writeFile(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    qWarning().noquote() << "share.write_failed:" << file.errorString();
    return false;
  }
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    qWarning().noquote() << "share.write_failed:" << file.errorString();
    return false;
  }
  return file.commit();
}

const state::Provider<std::shared_ptr<ShareService>> shareServiceProvider{
    "shareServiceProvider", [](state::Ref) -> std::shared_ptr<ShareService> {
      return std::make_shared<DesktopShareService>();
    }};

}  // namespace orvanta
