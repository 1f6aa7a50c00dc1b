/*
 * Sends each section to the custom recorder or, without one, to a debug log line written on
 * closing. The choice is made at opening and kept, so replacing the recorder midway still closes
 * the section where it opened. Inner sections log before the one that holds them.
 */
#include "tilevane/core/timeline.h"

#include <atomic>
#include <chrono>

#include <QLoggingCategory>

namespace tilevane {
namespace {

Q_LOGGING_CATEGORY(timelineLog, "tilevane.timeline", QtWarningMsg)

std::atomic<TimelineRecorder> customRecorder{nullptr};
thread_local int depth = 0;

long long nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

TimelineRecorder setTimelineRecorder(TimelineRecorder recorder) {
  return customRecorder.exchange(recorder);
}

TimelineSection::TimelineSection(const char* name)
    : name_(name), recorder_(customRecorder.load(std::memory_order_acquire)) {
  if (recorder_) {
    recorder_(name_, true);
  } else if (timelineLog().isDebugEnabled()) {
    // A nonzero opening time marks the section as logged, so switching the category midway cannot
    // unbalance depth.
    openedNs_ = nowNs();
    ++depth;
  }
}

TimelineSection::~TimelineSection() {
  if (recorder_) {
    recorder_(name_, false);
  } else if (openedNs_ != 0) {
    --depth;
    // Nested sections are indented under the one that holds them.
    qCDebug(timelineLog).noquote() << QString(depth * 2, QLatin1Char(' ')) + QLatin1String(name_)
                                   << double(nowNs() - openedNs_) / 1e6 << "ms";
  }
}

}  // namespace tilevane
