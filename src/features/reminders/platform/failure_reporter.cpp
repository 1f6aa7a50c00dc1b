/*
 * Converts the event name to a QString and the exception to a ReportedError for AppDiagnostics to
 * record as a failure.
 */
#include "features/reminders/platform/failure_reporter.h"

#include <QString>

#include "core/diagnostics/app_diagnostics.h"

namespace orvanta {

void reportToAppDiagnostics(const std::string& event, std::exception_ptr error) {
  AppDiagnostics::failure(QString::fromStdString(event), ReportedError::from(std::move(error)));
}

}  // namespace orvanta
