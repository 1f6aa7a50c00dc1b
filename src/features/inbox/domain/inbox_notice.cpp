/*
 * Turns the backend's JSON answer into the list of notices still active at a given moment.
 * parseList checks the nesting depth before parsing, then builds one notice per array element
 * through small typed readers. Those readers throw Malformed on a wrong type, and parseList alone
 * catches it, so one bad member discards the whole answer instead of leaving a partial list.
 */
#include "features/inbox/domain/inbox_notice.h"

#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>

#include "core/json/json_nesting.h"

namespace orvanta {

namespace {

using Json = nlohmann::json;

// A notice or question member that has the wrong type.
struct Malformed {};

std::string text(const Json& object, const char* name, const char* fallback) {
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return fallback;
  if (!it->is_string()) throw Malformed{};
  return it->get<std::string>();
}

bool flag(const Json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return false;
  if (!it->is_boolean()) throw Malformed{};
  return it->get<bool>();
}

const Json* array(const Json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return nullptr;
  if (!it->is_array()) throw Malformed{};
  return &*it;
}

// An option's text form: texts as they are, anything else as written.
std::string optionText(const Json& option) {
  if (option.is_string()) return option.get<std::string>();
  // Compact output without indentation: 5 becomes "5", null becomes "null" and {"a": 1} becomes
  // {"a":1}.
  return option.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Only a non-empty ISO-8601 date and time; a time without an offset is the
// device's local time.
std::optional<InboxInstant> expiry(const Json& object) {
  // Unlike the readers above, a wrong type or an unreadable date does not throw Malformed here.
  // The notice then has no expiry and counts as active.
  const auto it = object.find("expiresUtc");
  if (it == object.end() || !it->is_string()) return std::nullopt;
  const QString value = QString::fromStdString(it->get<std::string>());
  if (value.isEmpty()) return std::nullopt;
  const QDateTime parsed = QDateTime::fromString(value, Qt::ISODateWithMs);
  if (!parsed.isValid()) return std::nullopt;
  // Widens milliseconds to the microseconds of InboxInstant: "1970-01-01T00:00:01Z" gives 1000 ms,
  // kept as 1000000 µs.
  return InboxInstant(std::chrono::milliseconds(parsed.toMSecsSinceEpoch()));
}

InboxQuestion question(const Json& object) {
  InboxQuestion q;
  q.id = text(object, "id", "");
  q.text = text(object, "text", "");
  q.kind = text(object, "kind", "text");
  if (const Json* options = array(object, "options")) {
    for (const auto& option : *options) q.options.push_back(optionText(option));
  }
  return q;
}

InboxNotice notice(const Json& object) {
  InboxNotice n;
  n.id = text(object, "id", "");
  n.kind = text(object, "kind", "message");
  n.title = text(object, "title", "");
  n.body = text(object, "body", "");
  if (const Json* questions = array(object, "questions")) {
    for (const auto& item : *questions) {
      if (item.is_object()) n.questions.push_back(question(item));
    }
  }
  n.seen = flag(object, "seen");
  n.answered = flag(object, "answered");
  n.expiresUtc = expiry(object);
  return n;
}

}  // namespace

std::optional<std::vector<InboxNotice>> InboxNotice::parseList(std::string_view body, InboxInstant now) {
  // Options are written back out as text, which recurses once per level.
  if (!jsonNestingWithin(body, kMaxDepth)) return std::nullopt;
  // With exceptions off, a syntax error yields a discarded value, which is not an array, so the
  // next check covers broken JSON as well.
  const Json document = Json::parse(body.begin(), body.end(), nullptr, /*allow_exceptions=*/false);
  if (!document.is_array()) return std::nullopt;
  std::vector<InboxNotice> notices;
  try {
    for (const auto& item : document) {
      if (!item.is_object()) continue;
      // Parsed in full before the expiry check, so a malformed notice fails the list even when it
      // has already expired.
      InboxNotice parsed = notice(item);
      if (parsed.isActive(now)) notices.push_back(std::move(parsed));
    }
  } catch (const Malformed&) {
    return std::nullopt;
  }
  return notices;
}

}  // namespace orvanta
