/*
 * Turns breadcrumbs, events and log lines into the JSON objects of a crash report. Each toJson
 * first writes the fields its object must have; Breadcrumb and CrashEvent then add the optional
 * ones only when they are set, and an event converts its trail through Breadcrumb::toJson. All
 * three use the same helpers for time and level, so these read alike everywhere. Json is an
 * ordered type, so keys appear in the order they are assigned here.
 */
#include "core/diagnostics/crash_report_types.h"

#include <nlohmann/json.hpp>

namespace orvanta {

namespace {

std::string text(const QString& s) { return s.toStdString(); }

// An invalid time is replaced by the moment of the call, so converting the same object twice can
// then give two different times. A valid one is moved to UTC: 12:00 at +03:30 becomes 08:30 with a
// trailing Z.
std::string timeText(const QDateTime& t) {
  return (t.isValid() ? t : QDateTime::currentDateTimeUtc()).toUTC().toString(Qt::ISODateWithMs).toStdString();
}

}  // namespace

QString crashLevelName(CrashLevel level) {
  switch (level) {
    case CrashLevel::trace: return QStringLiteral("trace");
    case CrashLevel::debug: return QStringLiteral("debug");
    case CrashLevel::info: return QStringLiteral("info");
    case CrashLevel::warning: return QStringLiteral("warning");
    case CrashLevel::error: return QStringLiteral("error");
    case CrashLevel::fatal: return QStringLiteral("fatal");
  }
  // Reached only by a number cast to CrashLevel that matches no enumerator.
  return QStringLiteral("error");
}

Json Breadcrumb::toJson() const {
  Json j = {{"timestamp", timeText(timestamp)}, {"category", text(category)}, {"level", text(crashLevelName(level))}};
  if (message) j["message"] = text(*message);
  if (data) j["data"] = *data;
  return j;
}

Json CrashEvent::toJson() const {
  Json j = {{"type", kind == Kind::transaction ? "transaction" : "event"},
            {"event_id", text(eventId)},
            {"timestamp", timeText(timestamp)},
            {"level", text(crashLevelName(level))},
            {"environment", text(environment)}};
  if (message) j["message"] = text(*message);
  if (transaction) j["transaction"] = text(*transaction);
  if (requestUrl) j["request"] = {{"url", text(*requestUrl)}};
  if (!exceptions.empty()) {
    Json list = Json::array();
    for (const auto& e : exceptions) {
      Json item = {{"type", text(e.type)}};
      if (e.value) item["value"] = text(*e.value);
      if (!e.stacktrace.isEmpty()) item["stacktrace"] = text(e.stacktrace);
      list.push_back(item);
    }
    j["exception"] = list;
  }
  if (!breadcrumbs.empty()) {
    Json list = Json::array();
    for (const auto& b : breadcrumbs) list.push_back(b.toJson());
    j["breadcrumbs"] = list;
  }
  // Tags are tested for presence, not content: an empty map is still written as {}, while an empty
  // list above is left out. QMap iterates in key order, so the tags come out sorted.
  if (tags) {
    Json t = Json::object();
    for (auto it = tags->cbegin(); it != tags->cend(); ++it) t[text(it.key())] = text(it.value());
    j["tags"] = t;
  }
  if (!fingerprint.isEmpty()) {
    Json f = Json::array();
    for (const auto& part : fingerprint) f.push_back(text(part));
    j["fingerprint"] = f;
  }
  if (user) {
    Json u = {{"id", text(user->id)}};
    if (user->ipAddress) u["ip_address"] = text(*user->ipAddress);
    j["user"] = u;
  }
  return j;
}

Json CrashLog::toJson() const {
  Json attrs = Json::object();
  // A key that occurs twice keeps its first place in the object but takes the last value.
  for (const auto& [key, attribute] : attributes) {
    attrs[text(key)] = {{"type", text(attribute.type)}, {"value", attribute.value}};
  }
  return {{"type", "log"},
          {"timestamp", timeText(timestamp)},
          {"level", text(crashLevelName(level))},
          {"body", text(body)},
          {"attributes", attrs}};
}

}  // namespace orvanta
