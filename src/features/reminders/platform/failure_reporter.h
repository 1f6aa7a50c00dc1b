#pragma once
// Where the reminder feature reports unexpected failures: AppDiagnostics by
// default; tests override the provider to see what was reported.
#include <exception>
#include <functional>
#include <string>

#include "core/state/providers.h"

namespace orvanta {

// Receives a dotted event name and the failure.
using ReminderFailureReporter = std::function<void(const std::string& event, std::exception_ptr error)>;

void reportToAppDiagnostics(const std::string& event, std::exception_ptr error);

inline const state::Provider<ReminderFailureReporter> reminderFailureReporterProvider{
    "reminderFailureReporterProvider", [](state::Ref) -> ReminderFailureReporter { return &reportToAppDiagnostics; }};

}  // namespace orvanta
