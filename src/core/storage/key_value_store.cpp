/*
 * Keeps a JSON object of settings in memory and mirrors it to one file. readFile() does the
 * loading, directly for load() and reload() and on a worker thread for open(), and its result
 * enters the store through adopt(). The getters look only at memory, while every change goes
 * through persist(const Json&), which rewrites the whole file. Single setters change memory first
 * and then save; apply() saves first and changes memory only once that succeeded. Failed saves and
 * corrupt files are also passed to the reporter.
 */
#include "core/storage/key_value_store.h"

#include <cmath>
#include <limits>

#include <QCoroFuture>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>
#include <nlohmann/json.hpp>

namespace orvanta {

// What readFile() hands to adopt(). The defaults describe an empty, writable store, which is also
// the result when no file exists yet.
struct KeyValueStore::Loaded {
  nlohmann::ordered_json document = nlohmann::ordered_json::object();
  // Set when the file did not parse: what to report.
  std::optional<std::string> corruptDetail;
  // False when a corrupt file could not be moved aside: writing would
  // destroy it, so writes fail until a reload finds a good file.
  bool writable = true;
};

namespace {

using Json = nlohmann::ordered_json;

// "orvanta-store.json" -> "orvanta-store.corrupt-20261216-204512.json", with a
// counter when that name is taken.
QString asideName(const QString& path) {
  const QFileInfo info(path);
  const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  // An empty suffix gets no dot, so a path without an extension does not end in a stray one.
  const QString suffix = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
  const QString base = info.dir().filePath(info.completeBaseName() + QStringLiteral(".corrupt-") + stamp);
  QString candidate = base + suffix;
  // A second corrupt file within the same second gets "-1" after the stamp, as in
  // "orvanta-store.corrupt-20261216-204512-1.json".
  for (int n = 1; QFileInfo::exists(candidate); ++n) candidate = base + QStringLiteral("-%1").arg(n) + suffix;
  return candidate;
}

// Carries the worker's result back to open(). An empty `loaded` means the read failed and `error`
// says why.
struct ReadOutcome {
  std::optional<KeyValueStore::Loaded> loaded;
  std::string error;
};

}  // namespace

// The location depends on the application and organization names, so these must be set before the
// call. The directory need not exist, as persist() creates it.
QString KeyValueStore::defaultPath() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
      .filePath(QStringLiteral("orvanta-store.json"));
}

// Throws StorageError only when an existing file cannot be opened or read; bad content is not an
// exception but is described in the result. Touches no member, which lets open() run it on another
// thread.
KeyValueStore::Loaded KeyValueStore::readFile(const QString& path) {
  Loaded loaded;
  QFile file(path);
  if (!file.exists()) return loaded;
  if (!file.open(QIODevice::ReadOnly)) {
    throw StorageError("key-value store " + path.toStdString() + " cannot be read: " + file.errorString().toStdString());
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    throw StorageError("key-value store " + path.toStdString() + " cannot be read: " + file.errorString().toStdString());
  }
  file.close();

  // With exceptions off, bad input yields a discarded value. An empty file counts as invalid JSON
  // too, and valid JSON such as [] is turned down because keys need an object.
  Json document = Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr,
                              /*allow_exceptions=*/false);
  if (!document.is_discarded() && document.is_object()) {
    loaded.document = std::move(document);
    return loaded;
  }

  // Keep the unreadable file for the user (or support) and start afresh.
  const std::string why = document.is_discarded() ? "not valid JSON" : "not a JSON object";
  const QString aside = asideName(path);
  if (QFile::rename(path, aside)) {
    loaded.corruptDetail = path.toStdString() + " was " + why + "; kept as " + aside.toStdString();
  } else if (QFile::copy(path, aside)) {
    // After a copy the original stays in place, but its content is preserved, so the store remains
    // writable and the next save replaces it.
    loaded.corruptDetail = path.toStdString() + " was " + why + "; copied to " + aside.toStdString();
  } else {
    loaded.corruptDetail = path.toStdString() + " was " + why + " and could not be moved aside; it is left untouched";
    loaded.writable = false;
  }
  return loaded;
}

std::shared_ptr<KeyValueStore> KeyValueStore::load(const QString& path, Reporter reporter) {
  return std::make_shared<KeyValueStore>(path, std::move(reporter), readFile(path));
}

QCoro::Task<std::shared_ptr<KeyValueStore>> KeyValueStore::open(QString path, Reporter reporter) {
  // Awaited through a named local: g++ 12 may destroy temporaries of a
  // co_await expression twice.
  QFuture<ReadOutcome> reading = QtConcurrent::run([path] {
    ReadOutcome result;
    try {
      result.loaded = readFile(path);
    } catch (const std::exception& e) {
      // The failure travels as text, so the awaiting side throws a StorageError whichever standard
      // exception occurred here.
      result.error = e.what();
    }
    return result;
  });
  ReadOutcome outcome = co_await reading;
  if (!outcome.loaded) throw StorageError(outcome.error);
  // The reporter is first used here, in the constructor after the await, and not on the worker
  // thread.
  co_return std::make_shared<KeyValueStore>(std::move(path), std::move(reporter), std::move(*outcome.loaded));
}

KeyValueStore::KeyValueStore(QString path, Reporter reporter, Loaded loaded)
    : path_(std::move(path)), reporter_(std::move(reporter)), document_(std::make_unique<Json>(Json::object())) {
  // adopt() assigns through document_, so the initializer must have allocated it already.
  adopt(std::move(loaded));
}

KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::persist() { return persist(*document_); }

void KeyValueStore::adopt(Loaded loaded) {
  *document_ = std::move(loaded.document);
  // Taken from every load, so a successful reload() also lifts an earlier block on writing.
  writable_ = loaded.writable;
  if (loaded.corruptDetail) report("storage.corrupt_file", *loaded.corruptDetail);
}

// A failed read leaves the current document and writability as they were. A file that has vanished
// is no failure: the store becomes empty and the result is true.
bool KeyValueStore::reload() {
  try {
    adopt(readFile(path_));
    return true;
  } catch (const StorageError& e) {
    report("storage.reload_failed", e.what());
    return false;
  }
}

// The pointer refers into document_ and may dangle after any change, so callers copy the value out
// at once.
const Json* KeyValueStore::find(std::string_view key) const {
  auto it = document_->find(key);
  return it == document_->end() ? nullptr : &*it;
}

std::optional<std::string> KeyValueStore::getString(std::string_view key) const {
  const Json* value = find(key);
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

std::optional<bool> KeyValueStore::getBool(std::string_view key) const {
  const Json* value = find(key);
  if (!value || !value->is_boolean()) return std::nullopt;
  return value->get<bool>();
}

std::optional<std::int64_t> KeyValueStore::getInt(std::string_view key) const {
  const Json* value = find(key);
  if (!value) return std::nullopt;
  if (value->is_number_unsigned()) {
    // A hand-edited file may hold a number beyond the 64-bit signed range.
    const auto n = value->get<std::uint64_t>();
    // 9223372036854775807 is returned, while 9223372036854775808 gives nullopt instead of wrapping
    // to a negative number.
    if (n > std::uint64_t(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return std::int64_t(n);
  }
  if (!value->is_number_integer()) return std::nullopt;
  return value->get<std::int64_t>();
}

std::optional<double> KeyValueStore::getDouble(std::string_view key) const {
  const Json* value = find(key);
  // A 3 in the file is an integer and gives nullopt here; setDouble(3.0) is written as 3.0 and so
  // reads back as a double.
  if (!value || !value->is_number_float()) return std::nullopt;
  return value->get<double>();
}

std::optional<std::vector<std::string>> KeyValueStore::getStringList(std::string_view key) const {
  const Json* value = find(key);
  if (!value || !value->is_array()) return std::nullopt;
  std::vector<std::string> list;
  list.reserve(value->size());
  for (const auto& item : *value) {
    // One item of another type rejects the whole list. An empty array is still a list and gives an
    // empty vector.
    if (!item.is_string()) return std::nullopt;
    list.push_back(item.get<std::string>());
  }
  return list;
}

// The getters check exact JSON types, so at most one matches. A null, an object or an out-of-range
// integer gives nullopt even though containsKey() is true.
std::optional<PreferenceValue> KeyValueStore::get(std::string_view key) const {
  if (auto v = getString(key)) return PreferenceValue(std::move(*v));
  if (auto v = getBool(key)) return PreferenceValue(*v);
  if (auto v = getInt(key)) return PreferenceValue(*v);
  if (auto v = getDouble(key)) return PreferenceValue(*v);
  if (auto v = getStringList(key)) return PreferenceValue(std::move(*v));
  return std::nullopt;
}

bool KeyValueStore::containsKey(std::string_view key) const { return find(key) != nullptr; }

// Keys come in document order, which is insertion order; overwriting a value keeps its place.
std::vector<std::string> KeyValueStore::keys() const {
  std::vector<std::string> result;
  result.reserve(document_->size());
  for (const auto& item : document_->items()) result.push_back(item.key());
  return result;
}

bool KeyValueStore::setString(std::string_view key, std::string_view value) {
  return store(key, Json(std::string(value)));
}
bool KeyValueStore::setBool(std::string_view key, bool value) { return store(key, Json(value)); }
bool KeyValueStore::setInt(std::string_view key, std::int64_t value) { return store(key, Json(value)); }
bool KeyValueStore::setDouble(std::string_view key, double value) {
  // JSON has no NaN or infinity and the library would write null, so the old value is kept and
  // nothing is saved.
  if (!std::isfinite(value)) return false;
  return store(key, Json(value));
}
bool KeyValueStore::setStringList(std::string_view key, const std::vector<std::string>& value) {
  return store(key, Json(value));
}

bool KeyValueStore::set(std::string_view key, const PreferenceValue& value) {
  return std::visit(
      [&](const auto& v) -> bool {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, double>) {
          // Goes through setDouble() for its check on finite values.
          return setDouble(key, v);
        } else if constexpr (std::is_same_v<V, std::string>) {
          return setString(key, v);
        } else {
          return store(key, Json(v));
        }
      },
      value);
}

// Saves even when the key was absent, so the result tells whether the file was written, not
// whether something was removed.
bool KeyValueStore::remove(std::string_view key) {
  auto it = document_->find(key);
  if (it != document_->end()) document_->erase(it);
  return persist();
}

// Memory keeps the new value even if saving fails; false means only that the file lacks it, and a
// later successful save includes it.
bool KeyValueStore::store(std::string_view key, Json value) {
  (*document_)[std::string(key)] = std::move(value);
  return persist();
}

// All or nothing: the changes are made on a copy, and any failure leaves memory as it was.
bool KeyValueStore::apply(const Batch& batch) {
  Json next = *document_;
  for (const auto& key : batch.removals) {
    auto it = next.find(key);
    if (it != next.end()) next.erase(it);
  }
  // Writes follow removals, so a key found in both ends up with the written value.
  for (const auto& [key, value] : batch.writes) {
    if (const auto* number = std::get_if<double>(&value); number && !std::isfinite(*number)) return false;
    next[key] = std::visit([](const auto& v) { return Json(v); }, value);
  }
  if (!persist(next)) return false;
  *document_ = std::move(next);
  return true;
}

// Takes the document as a parameter so that apply() can save a candidate before adopting it. Each
// failure is reported and returns false.
bool KeyValueStore::persist(const Json& document) {
  auto fail = [&](const std::string& why) {
    report("storage.write_failed", path_.toStdString() + ": " + why);
    return false;
  };
  if (!writable_) return fail("the unreadable store file could not be moved aside");

  // Text that is not UTF-8 is written with replacement characters rather
  // than failing the whole file.
  const std::string text = document.dump(-1, ' ', false, Json::error_handler_t::replace);
  const QFileInfo info(path_);
  if (!QDir().mkpath(info.absolutePath())) return fail("cannot create " + info.absolutePath().toStdString());

  // QSaveFile writes a temporary file beside the target and renames it over
  // the target on commit: a crash at any point leaves the old or the new
  // file whole.
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString().toStdString());
  // Flushing here brings out buffered write errors, such as a full disk, while the old file is
  // still in place.
  if (file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.flush()) {
    // Read before cancelling so that the text describes the failed write.
    const auto error = file.errorString().toStdString();
    file.cancelWriting();
    return fail(error);
  }
  // An optional hook that runs once the new content is written but not yet in place; returning
  // false keeps the old file.
  if (beforeReplace_ && !beforeReplace_()) {
    file.cancelWriting();
    return fail("interrupted before replacing the file");
  }
  if (!file.commit()) return fail(file.errorString().toStdString());
  return true;
}

void KeyValueStore::report(const std::string& event, const std::string& detail) const {
  if (reporter_) reporter_(event, detail);
}

}  // namespace orvanta
