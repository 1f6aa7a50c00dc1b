#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

namespace orvanta {

using Json = nlohmann::ordered_json;

// Severity of events, log lines and breadcrumbs, from least to most severe.
enum class CrashLevel { trace, debug, info, warning, error, fatal };

QString crashLevelName(CrashLevel level);

// A trail entry recorded before an event and sent with it.
struct Breadcrumb {
  QDateTime timestamp;
  QString category;
  CrashLevel level = CrashLevel::info;
  std::optional<QString> message;
  std::optional<Json> data;  // an object when present

  Json toJson() const;
};

struct CrashException {
  QString type;
  std::optional<QString> value;
  QString stacktrace;
};

struct CrashUser {
  QString id;
  std::optional<QString> ipAddress;
};

// One report: an error event, a message event or a transaction.
struct CrashEvent {
  enum class Kind { event, transaction };

  Kind kind = Kind::event;
  QString eventId;
  QDateTime timestamp;
  CrashLevel level = CrashLevel::error;
  QString environment;
  std::optional<QString> message;
  std::optional<QString> transaction;
  std::optional<QString> requestUrl;
  std::vector<CrashException> exceptions;
  std::vector<Breadcrumb> breadcrumbs;
  std::optional<QMap<QString, QString>> tags;
  QStringList fingerprint;
  std::optional<CrashUser> user;

  Json toJson() const;
};

// A typed attribute of a structured log line.
struct LogAttribute {
  QString type;  // "boolean", "integer", "double" or "string"
  Json value;

  friend bool operator==(const LogAttribute&, const LogAttribute&) = default;
};

using LogAttributes = std::vector<std::pair<QString, LogAttribute>>;

struct CrashLog {
  QDateTime timestamp;
  CrashLevel level = CrashLevel::info;
  QString body;
  LogAttributes attributes;

  Json toJson() const;
};

}  // namespace orvanta
