#pragma once

// The per-user key-value store: every setting and record of the user, as one
// JSON object in one file, read once into memory and rewritten atomically on
// every change.
//
//   auto store = co_await KeyValueStore::open(KeyValueStore::defaultPath(), report);
//   store->setString("settings.language", "fa");      // true once on disk
//   auto language = store->getString("settings.language");  // "fa"
//   auto scale = store->getDouble("settings.language");     // nullopt: wrong type
//
// Values keep their JSON type: an int stays 1, a double 1.0. A file that does
// not parse is moved aside under a timestamped name (never deleted), reported
// as "storage.corrupt_file", and the store starts empty. A failed write is
// reported (false, and "storage.write_failed"); the in-memory value is
// updated regardless, so the next successful write persists it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <QCoroTask>
#include <QString>
#include <nlohmann/json_fwd.hpp>

namespace orvanta {

// One stored value.
using PreferenceValue = std::variant<std::string, bool, std::int64_t, double, std::vector<std::string>>;

// The store file exists but cannot be read (an I/O failure, not bad content).
class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class KeyValueStore {
 public:
  // Receives failures under dotted event names ("storage.corrupt_file",
  // "storage.write_failed") with a human-readable detail.
  using Reporter = std::function<void(const std::string& event, const std::string& detail)>;

  // <application data folder>/orvanta-store.json.
  static QString defaultPath();

  // Reads the store at `path` (a missing file is an empty store). Throws
  // StorageError when the file exists but cannot be read.
  static std::shared_ptr<KeyValueStore> load(const QString& path, Reporter reporter = {});

  // The same, reading and parsing on a worker thread: start it early, await
  // it later. The reporter is called on the awaiting thread.
  static QCoro::Task<std::shared_ptr<KeyValueStore>> open(QString path, Reporter reporter = {});

  // Typed reads from memory; absent for a missing key or another type.
  std::optional<std::string> getString(std::string_view key) const;
  std::optional<bool> getBool(std::string_view key) const;
  std::optional<std::int64_t> getInt(std::string_view key) const;
  std::optional<double> getDouble(std::string_view key) const;
  std::optional<std::vector<std::string>> getStringList(std::string_view key) const;
  // The value whatever its type; absent for a missing key or a value of a
  // kind the store does not hold (left as found in the file).
  std::optional<PreferenceValue> get(std::string_view key) const;

  bool containsKey(std::string_view key) const;
  // In the order the keys were first stored.
  std::vector<std::string> keys() const;

  // Each change takes effect in memory at once, then the whole file is
  // rewritten atomically; true when it is on disk. Doubles must be finite
  // (JSON has no NaN or infinity): others are refused with false.
  bool setString(std::string_view key, std::string_view value);
  bool setBool(std::string_view key, bool value);
  bool setInt(std::string_view key, std::int64_t value);
  bool setDouble(std::string_view key, double value);
  bool setStringList(std::string_view key, const std::vector<std::string>& value);
  bool set(std::string_view key, const PreferenceValue& value);
  bool remove(std::string_view key);

  // Removals and writes that stand or fall together.
  struct Batch {
    std::vector<std::string> removals;
    std::vector<std::pair<std::string, PreferenceValue>> writes;
  };
  // Applies the removals, then the writes, in memory and persists them with
  // one atomic file write. Unlike the single changes, a batch that cannot be
  // persisted (or holds a non-finite double) leaves memory as it was and
  // returns false: callers rely on all-or-nothing.
  [[nodiscard]] bool apply(const Batch& batch);

  // Reads the file again, replacing what is in memory (a corrupt file is
  // handled as when opening). False when the file cannot be read; memory is
  // then left unchanged.
  bool reload();

  const QString& path() const { return path_; }

  // Test seam: called after the new content is fully written to the
  // temporary file and before it replaces the store file; returning false
  // abandons the write as a failure would.
  void setBeforeReplaceHookForTesting(std::function<bool()> hook) { beforeReplace_ = std::move(hook); }

  // Builds a store over already loaded content (use load() or open()).
  // `Loaded` is what one read of the file found; the JSON it holds stays out
  // of this header, which most of the program includes.
  struct Loaded;
  KeyValueStore(QString path, Reporter reporter, Loaded loaded);
  ~KeyValueStore();

 private:
  static Loaded readFile(const QString& path);
  void adopt(Loaded loaded);
  const nlohmann::ordered_json* find(std::string_view key) const;
  bool store(std::string_view key, nlohmann::ordered_json value);
  bool persist();
  bool persist(const nlohmann::ordered_json& document);
  void report(const std::string& event, const std::string& detail) const;

  QString path_;
  Reporter reporter_;
  std::unique_ptr<nlohmann::ordered_json> document_;
  bool writable_ = true;
  std::function<bool()> beforeReplace_;
};

}  // namespace orvanta
