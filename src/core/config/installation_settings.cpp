/*
 * Reads optional settings from a JSON file and holds one copy for the whole process. A file that
 * is missing, unreadable, too large or not a JSON object gives default settings, while a field of
 * the wrong form is skipped by itself. Problems are reported only in the debug log, so callers get
 * a usable value either way.
 */
#include "core/config/installation_settings.h"

#include <optional>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <nlohmann/json.hpp>

namespace orvanta {

namespace {

// Checked before the file is read into memory; a file of exactly 65536 bytes is still accepted.
constexpr qint64 maxFileSize = 64 * 1024;

// Empty until settings are first loaded or set.
std::optional<InstallationSettings>& overridden() {
  static std::optional<InstallationSettings> settings;
  return settings;
}

}  // namespace

InstallationSettings InstallationSettings::load(const QString& path) {
  QFile file(path);
  if (!file.exists()) return {};
  if (!file.open(QIODevice::ReadOnly)) {
    qDebug().noquote() << "installation settings: cannot read" << path;
    return {};
  }
  if (file.size() > maxFileSize) {
    qDebug().noquote() << "installation settings: file too large:" << path;
    return {};
  }
  const QByteArray bytes = file.readAll();
  // The last argument turns exceptions off, so bad JSON comes back as a discarded value, tested
  // next.
  const auto json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    qDebug().noquote() << "installation settings: not a JSON object:" << path;
    return {};
  }
  InstallationSettings settings;
  if (auto it = json.find("crashReportDsn"); it != json.end()) {
    if (it->is_string()) {
      settings.crashReportDsn = QString::fromStdString(it->get<std::string>()).trimmed();
    } else if (!it->is_null()) {
      qDebug().noquote() << "installation settings: crashReportDsn must be a text";
    }
  }
  if (auto it = json.find("mapServerToken"); it != json.end() && it->is_string()) {
    static const QRegularExpression token(QStringLiteral("^[0-9a-f]{64}$"));
    const QString value = QString::fromStdString(it->get<std::string>());
    if (token.match(value).hasMatch()) {
      settings.mapServerToken = value;
    } else {
      qDebug().noquote() << "installation settings: mapServerToken is not 64 lowercase hex digits; ignored";
    }
  }
  return settings;
}

// Loads once, so later changes to the file go unnoticed. The reference is to the shared copy,
// which setCurrent overwrites.
const InstallationSettings& InstallationSettings::current() {
  if (!overridden()) {
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    overridden() = load(QDir(dir).filePath(QString::fromLatin1(fileName)));
  }
  return *overridden();
}

void InstallationSettings::setCurrent(InstallationSettings settings) { overridden() = std::move(settings); }

}  // namespace orvanta
