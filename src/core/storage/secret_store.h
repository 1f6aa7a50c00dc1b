#pragma once

// Named secrets of this installation (the backend installation token, the map
// server's access token, ...), kept apart from the key-value store so that
// they never reach the settings file, backups, logs or crash reports.
//
//   std::shared_ptr<SecretStore> secrets = FileSecretStore::open(FileSecretStore::defaultPath());
//   if (!secrets->write("device.installationToken", token)) { /* not persisted */ }
//   std::optional<std::string> token = secrets->read("device.installationToken");
//
// A write or removal takes effect in memory and on disk together: when it
// cannot be persisted it returns false and memory is left as it was, so a
// secret that is read back was really stored. Implementations never log a
// secret's value; failures are reported by name only.
//
// `FileSecretStore` below keeps them in a file of their own: on Linux one
// that only its owner may read; on Windows each value is also sealed for the
// current user (`platformSecretSealing`), so that a copy of the file is of no
// use to anyone else.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QString>

namespace orvanta {

class SecretStore {
 public:
  virtual ~SecretStore() = default;

  // The stored value, or none when the name has none.
  virtual std::optional<std::string> read(std::string_view name) const = 0;
  // True once the value is persisted; false leaves the previous value.
  [[nodiscard]] virtual bool write(std::string_view name, std::string_view value) = 0;
  // True once the name has no value on disk (also when it had none).
  [[nodiscard]] virtual bool remove(std::string_view name) = 0;
};

// Secrets in memory only: for tests and for runs that must not touch the
// user's files. A test can make every change fail.
class MemorySecretStore final : public SecretStore {
 public:
  std::optional<std::string> read(std::string_view name) const override;
  [[nodiscard]] bool write(std::string_view name, std::string_view value) override;
  [[nodiscard]] bool remove(std::string_view name) override;

  void setFailWritesForTesting(bool fail) { failWrites_ = fail; }

 private:
  std::map<std::string, std::string, std::less<>> values_;
  bool failWrites_ = false;
};

// How values are kept on disk: sealed by `seal` and opened again by
// `unseal`, each failing with none. Without the pair, values are written as
// they are.
struct SecretSealing {
  std::function<std::optional<std::string>(std::string_view)> seal;
  std::function<std::optional<std::string>(std::string_view)> unseal;

  explicit operator bool() const { return seal && unseal; }
};

// The platform's sealing: the Windows data-protection API for the current
// user on Windows; none elsewhere, where the file's permissions protect it.
SecretSealing platformSecretSealing();

// One JSON object of name → text in a file that only its owner may read or
// write; with a sealing, each text is "sealed:" and the base64 of the sealed
// value. Every change rewrites the file through a temporary file
// that is made owner-only before any secret is written into it, then renamed
// over the old one, so a crash leaves the old or the new file whole and no
// copy is ever readable by others. A file that does not parse is treated as
// holding no secrets (and is replaced by the next write): the values are
// unrecoverable either way, and keeping them would block new ones.
class FileSecretStore final : public SecretStore {
 public:
  // Receives failures under dotted event names ("secrets.read_failed",
  // "secrets.write_failed", "secrets.corrupt_file") with a detail that never
  // holds a value.
  using Reporter = std::function<void(const std::string& event, const std::string& detail)>;

  // <application data folder>/orvanta-secrets.json.
  static QString defaultPath();

  // Reads the file at `path` once; a missing or unreadable file gives an
  // empty store (an unreadable one is reported, and left alone until the
  // first write). With a sealing, a value that cannot be unsealed (the file
  // came from another user or machine) is dropped and reported
  // ("secrets.unseal_failed"), and values still stored unsealed by an earlier
  // program are taken over and written back sealed at once.
  static std::shared_ptr<FileSecretStore> open(const QString& path, Reporter reporter = {},
                                               SecretSealing sealing = {});

  std::optional<std::string> read(std::string_view name) const override;
  [[nodiscard]] bool write(std::string_view name, std::string_view value) override;
  [[nodiscard]] bool remove(std::string_view name) override;

  const QString& path() const { return path_; }

  // Test seam: called once the new content is in the temporary file and
  // before it replaces the store file; returning false abandons the write as
  // a failure would.
  void setBeforeReplaceHookForTesting(std::function<bool()> hook) { beforeReplace_ = std::move(hook); }

  FileSecretStore(QString path, Reporter reporter, SecretSealing sealing,
                  std::map<std::string, std::string, std::less<>> values);

 private:
  bool persist(const std::map<std::string, std::string, std::less<>>& values);
  void report(const std::string& event, const std::string& detail) const;

  QString path_;
  Reporter reporter_;
  SecretSealing sealing_;
  std::map<std::string, std::string, std::less<>> values_;
  std::function<bool()> beforeReplace_;
};

}  // namespace orvanta
