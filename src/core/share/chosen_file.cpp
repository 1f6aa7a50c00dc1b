/*
 * Turns a typed name or a chosen address into a local path, or into nothing when it names no file.
 * Neither function checks that the path can be written.
 */
#include "core/share/chosen_file.h"

#include <QDir>
#include <QFileInfo>

namespace orvanta {

std::optional<QString> typedSavePath(const QString& folder, const QString& typedName, const QString& suffix) {
  QString name = typedName.trimmed();
  if (name.isEmpty() || name.endsWith(u'/')) return std::nullopt;
  while (name.endsWith(u'.')) name.chop(1);
  // Checked again because dropping dots can empty the name (".." becomes "") or expose a separator
  // ("docs/.." becomes "docs/").
  if (name.isEmpty() || name.endsWith(u'/')) return std::nullopt;
  const QFileInfo typed(name);
  // Done before the absolute-path test so that absolute names get the suffix too.
  if (!suffix.isEmpty() && typed.suffix().isEmpty()) name += u'.' + suffix;
  if (QDir::isAbsolutePath(name)) return QDir::cleanPath(name);
  if (folder.isEmpty()) return std::nullopt;
  return QDir::cleanPath(QDir(folder).filePath(name));
}

std::optional<QString> localFileOf(const QUrl& chosen) {
  if (chosen.isLocalFile()) {
    const QString path = chosen.toLocalFile();
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
  }
  if (chosen.scheme().isEmpty() && chosen.host().isEmpty() && QDir::isAbsolutePath(chosen.path())) {
    return QDir::cleanPath(chosen.path());
  }
  return std::nullopt;
}

}  // namespace orvanta
