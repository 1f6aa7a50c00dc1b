/*
 * Keeps named secrets as one map of name to text, either purely in memory or mirrored in a JSON
 * file. Opening the file store parses the file once, unseals what it can and fills the map; reads
 * then answer from that map without touching the disk. A write or removal edits a copy of the map,
 * has the whole copy sealed and written out, and adopts it only once the file has been replaced.
 * The sealing pair decides the format on disk: with it, values go through seal and base64 behind a
 * prefix; without it, they are stored as plain JSON strings.
 */
#include "core/storage/secret_store.h"

#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <nlohmann/json.hpp>

#ifdef _WIN32
#include "core/storage/windows_data_protection.h"
#endif

namespace orvanta {

namespace {

using Json = nlohmann::ordered_json;
using Values = std::map<std::string, std::string, std::less<>>;

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// Marks a sealed value in the file; a value without it was written unsealed.
constexpr std::string_view kSealedPrefix = "sealed:";

// Undoes the base64 and then the sealing; malformed base64 and a refused unseal both come back as
// none, so the caller can't tell them apart. fromRawData doesn't copy, so `text` must stay alive
// during the call.
std::optional<std::string> unsealed(const SecretSealing& sealing, std::string_view text) {
  const auto decoded = QByteArray::fromBase64Encoding(
      QByteArray::fromRawData(text.data(), qsizetype(text.size())), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return std::nullopt;
  const QByteArray& bytes = decoded.decoded;
  return sealing.unseal(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

}  // namespace

SecretSealing platformSecretSealing() {
#ifdef _WIN32
  return {&protectForCurrentUser, &unprotectForCurrentUser};
#else
  // An empty pair tests false, which makes open() and persist() handle values as plain text.
  return {};
#endif
}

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

std::shared_ptr<FileSecretStore> FileSecretStore::open(const QString& path, Reporter reporter, SecretSealing sealing) {
  Values values;
  std::optional<std::pair<std::string, std::string>> problem;
  std::vector<std::string> unsealable;
  bool storedUnsealed = false;
  QFile file(path);
  if (file.exists()) {
    if (!file.open(QIODevice::ReadOnly)) {
      problem = {"secrets.read_failed", path.toStdString() + ": " + file.errorString().toStdString()};
    } else {
      const QByteArray bytes = file.readAll();
      // With exceptions turned off, bad input yields a discarded value that fails is_object(), so
      // an empty file also ends up reported as corrupt.
      const Json document = Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
      if (document.is_object()) {
        for (const auto& [name, value] : document.items()) {
          // Entries that are not strings never enter the map, so the next rewrite, built from the
          // map alone, leaves them out of the file.
          if (!value.is_string()) continue;
          const std::string& text = value.get_ref<const std::string&>();
          if (!sealing) {
            values.emplace(name, text);
          } else if (!text.starts_with(kSealedPrefix)) {
            values.emplace(name, text);
            storedUnsealed = true;
          } else if (auto opened = unsealed(sealing, std::string_view(text).substr(kSealedPrefix.size()))) {
            values.emplace(name, std::move(*opened));
          } else {
            unsealable.push_back(name);
          }
        }
      } else {
        problem = {"secrets.corrupt_file", path.toStdString() + " is not a JSON object; its secrets are lost"};
      }
    }
  }
  // The reporter moves into the store here, which is why problems were collected during the read
  // and are reported only afterwards.
  auto store = std::make_shared<FileSecretStore>(path, std::move(reporter), std::move(sealing), std::move(values));
  if (problem) store->report(problem->first, problem->second);
  for (const std::string& name : unsealable) {
    store->report("secrets.unseal_failed", path.toStdString() + ": " + name + " cannot be opened by this user");
  }
  // No secret stays on disk unsealed longer than it must (a failure is
  // reported by the write, and the next write tries again).
  if (storedUnsealed) (void)store->persist(store->values_);
  return store;
}

FileSecretStore::FileSecretStore(QString path, Reporter reporter, SecretSealing sealing, Values values)
    : path_(std::move(path)),
      reporter_(std::move(reporter)),
      sealing_(std::move(sealing)),
      values_(std::move(values)) {}

std::optional<std::string> FileSecretStore::read(std::string_view name) const {
  auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool FileSecretStore::write(std::string_view name, std::string_view value) {
  // Working on a copy keeps values_ untouched when persisting fails; the final move can't fail
  // halfway.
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
  // `it` points into values_, not into the copy, so the erase goes by name.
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
  for (const auto& [name, value] : values) {
    if (!sealing_) {
      document[name] = value;
      continue;
    }
    const std::optional<std::string> sealed = sealing_.seal(value);
    // Sealing finishes before any file is opened, so one value that can't be sealed abandons the
    // whole write with the old file intact.
    if (!sealed) return fail("cannot seal " + name);
    const QByteArray base64 = QByteArray::fromRawData(sealed->data(), qsizetype(sealed->size())).toBase64();
    document[name] = std::string(kSealedPrefix) + base64.toStdString();
  }
  // Text that isn't valid UTF-8 gets replacement characters here instead of making dump throw.
  const std::string text = document.dump(-1, ' ', false, Json::error_handler_t::replace);

  const QFileInfo info(path_);
  if (!QDir().mkpath(info.absolutePath())) return fail("cannot create " + info.absolutePath().toStdString());
  // QSaveFile writes to a temporary file beside the target, so the folder has to exist by now.
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString().toStdString());
  // The temporary file starts with the usual permissions of a new file (or
  // those of the file it replaces): narrow them before a secret goes in.
  if (!file.setPermissions(kOwnerOnly)) {
    file.cancelWriting();
    return fail("cannot make the file private");
  }
  // A short write counts as failure, and flushing brings out buffered write errors before the hook
  // runs.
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
  // Calling an empty std::function would throw, and the reporter is optional.
  if (reporter_) reporter_(event, detail);
}

}  // namespace orvanta
