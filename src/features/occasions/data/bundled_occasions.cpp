/*
 * Locates and reads the occasions document kept in a directory beside the executable or in one
 * given by the caller. file() only tells that the path is there, so read() opens it anew and can
 * still come back empty.
 */
#include "features/occasions/data/bundled_occasions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <nlohmann/json.hpp>

#include "features/occasions/data/feed_json.h"

namespace orvanta {

BundledOccasions::BundledOccasions()
    : directory_(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("occasions"))) {}

std::optional<QString> BundledOccasions::file() const {
  const QString path = QDir(directory_).filePath(QStringLiteral("occasions.json"));
  if (!QFileInfo(path).isFile()) return std::nullopt;
  return path;
}

std::optional<nlohmann::ordered_json> BundledOccasions::read(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes) return std::nullopt;
  // Asks for one byte more than the cap, so a file that grew after the size() check is refused
  // instead of being parsed cut short.
  const QByteArray bytes = file.read(kMaxFileBytes + 1);
  if (bytes.size() > kMaxFileBytes) return std::nullopt;
  auto document = feed_json::parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  if (!document || !document->is_object()) return std::nullopt;
  const auto items = document->find("occasions");
  if (items == document->end() || !items->is_array() || items->empty()) return std::nullopt;
  return document;
}

}  // namespace orvanta
