/*
 * Tests the built-in picture first, then the web address, and returns the first that passes.
 */
#include "features/prayer/presentation/muezzin_photo.h"

#include <QFile>

namespace orvanta {
namespace {

bool isWebAddress(const std::string& url) { return url.starts_with("https://") || url.starts_with("http://"); }

}  // namespace

QString muezzinPhotoAddress(const Muezzin& muezzin) {
  // QFile looks resources up under ":/", while QML needs the same path as "qrc:/".
  if (const auto asset = muezzin.assetPhoto();
      asset && QFile::exists(QStringLiteral(":/") + QString::fromStdString(*asset))) {
    return QStringLiteral("qrc:/") + QString::fromStdString(*asset);
  }
  if (muezzin.photoUrl && isWebAddress(*muezzin.photoUrl)) return QString::fromStdString(*muezzin.photoUrl);
  return {};
}

}  // namespace orvanta
