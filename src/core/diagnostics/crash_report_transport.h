#pragma once

#include <chrono>
#include <memory>

#include <QByteArray>
#include <QFuture>
#include <QNetworkAccessManager>

#include "core/diagnostics/crash_report_dsn.h"

namespace orvanta {

// Posts one JSON document per report to the crash-report endpoint. The public
// key travels in a header; redirects are not followed, since they would carry
// the key elsewhere.
class CrashReportTransport {
 public:
  CrashReportTransport(CrashReportDsn dsn, std::chrono::milliseconds sendTimeout,
                       std::chrono::milliseconds idleTimeout);
  ~CrashReportTransport();

  // Completes when the service accepted the document (a 2xx answer); fails on
  // a network error, a time-out or any other status.
  QFuture<void> post(const QByteArray& json);

  static constexpr const char* keyHeader = "X-Orvanta-Report-Key";

 private:
  CrashReportDsn dsn_;
  std::chrono::milliseconds sendTimeout_;
  std::chrono::milliseconds idleTimeout_;
  std::unique_ptr<QNetworkAccessManager> network_;
};

}  // namespace orvanta
