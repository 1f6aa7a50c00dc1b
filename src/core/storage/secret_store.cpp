#include "core/storage/secret_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <nlohmann/json.hpp>

namespace orvanta {

namespace {

using Json = nlohmann::ordered_json;
using Values = std::map<std::string, std::string, std::less<>>;

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

}  // namespace

std::optional<std::string> MemorySecretStore::read(std::string_view name) const {
  auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool MemorySecretStore::write(std::string_view name, std::string_view value) {
  if (failWrites_) return false;
  values_[std::string(name)] = std::string(value);
  return true;
}

bool MemorySecretStore::remove(std::string_view name) {
  if (failWrites_) return false;
  auto it = values_.find(name);
  if (it != values_.end()) values_.erase(it);
  return true;
}

QString FileSecretStore::defaultPath() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
      .filePath(QStringLiteral("orvanta-secrets.json"));
}

std::shared_ptr<FileSecretStore> FileSecretStore::open(const QString& path, Reporter reporter) {
  Values values;
  std::optional<std::pair<std::string, std::string>> problem;
  QFile file(path);
  if (file.exists()) {
    if (!file.open(QIODevice::ReadOnly)) {
      problem = {"secrets.read_failed", path.toStdString() + ": " + file.errorString().toStdString()};
    } else {
      const QByteArray bytes = file.readAll();
      const Json document = Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
      if (document.is_object()) {
        for (const auto& [name, value] : document.items()) {
          if (value.is_string()) values.emplace(name, value.get<std::string>());
        }
      } else {
        problem = {"secrets.corrupt_file", path.toStdString() + " is not a JSON object; its secrets are lost"};
      }
    }
  }
  auto store = std::make_shared<FileSecretStore>(path, std::move(reporter), std::move(values));
  if (problem) store->report(problem->first, problem->second);
  return store;
}

FileSecretStore::FileSecretStore(QString path, Reporter reporter, Values values)
    : path_(std::move(path)), reporter_(std::move(reporter)), values_(std::move(values)) {}

std::optional<std::string> FileSecretStore::read(std::string_view name) const {
  auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool FileSecretStore::write(std::string_view name, std::string_view value) {
  Values next = values_;
  next[std::string(name)] = std::string(value);
  if (!persist(next)) return false;
  values_ = std::move(next);
  return true;
}

bool FileSecretStore::remove(std::string_view name) {
  auto it = values_.find(name);
  if (it == values_.end()) return true;
  Values next = values_;
  next.erase(std::string(name));
  if (!persist(next)) return false;
  values_ = std::move(next);
  return true;
}

bool FileSecretStore::persist(const Values& values) {
  // Details name the file and the failure, never a value.
  auto fail = [&](const std::string& why) {
    report("secrets.write_failed", path_.toStdString() + ": " + why);
    return false;
  };
  Json document = Json::object();
  for (const auto& [name, value] : values) document[name] = value;
  const std::string text = document.dump(-1, ' ', false, Json::error_handler_t::replace);

  const QFileInfo info(path_);
  if (!QDir().mkpath(info.absolutePath())) return fail("cannot create " + info.absolutePath().toStdString());
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString().toStdString());
  // The temporary file starts with the usual permissions of a new file (or
  // those of the file it replaces): narrow them before a secret goes in.
  if (!file.setPermissions(kOwnerOnly)) {
    file.cancelWriting();
    return fail("cannot make the file private");
  }
  if (file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.flush()) {
    const std::string error = file.errorString().toStdString();
    file.cancelWriting();
    return fail(error);
  }
  if (beforeReplace_ && !beforeReplace_()) {
    file.cancelWriting();
    return fail("interrupted before replacing the file");
  }
  if (!file.commit()) return fail(file.errorString().toStdString());
  return true;
}

void FileSecretStore::report(const std::string& event, const std::string& detail) const {
  if (reporter_) reporter_(event, detail);
}

}  // namespace orvanta
