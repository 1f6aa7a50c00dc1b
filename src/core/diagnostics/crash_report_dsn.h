#pragma once

#include <optional>

#include <QString>
#include <QUrl>

namespace orvanta {

// The crash-report endpoint and the public key that identifies the project.
struct CrashReportDsn {
  QUrl endpoint;      // the DSN without its user part
  QString publicKey;  // 32 hexadecimal digits

  // Nothing for anything but an http(s) URL with a host and a 32-hex-digit
  // user part.
  static std::optional<CrashReportDsn> parse(const QString& text);
};

}  // namespace orvanta
