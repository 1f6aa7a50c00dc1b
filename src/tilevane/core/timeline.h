#pragma once
// Named synchronous sections of the map's frame work ("VT render pump",
// "VT labels", ...), for reading a frame's time in a profiler's timeline.
// A section has no other effect: it never changes what is drawn.
//
// By default the sections go to the `tilevane.timeline` logging category,
// each with its duration, when that category's debug output is enabled
// (QT_LOGGING_RULES="tilevane.timeline.debug=true"); otherwise a section
// costs one flag read. A profiler (or a test) can take them instead.
namespace tilevane {

// Called when a section opens (`opens` true) and when it closes, on the
// thread that does the work; sections nest and close in reverse order.
using TimelineRecorder = void (*)(const char* name, bool opens);

// Replaces the recorder; nullptr restores the logging one. Returns the
// previous recorder (nullptr when it was the logging one).
TimelineRecorder setTimelineRecorder(TimelineRecorder recorder);

// Opens a section for its lifetime: it also closes when the work throws.
class TimelineSection {
 public:
  // `name` must outlive the section (a string literal).
  explicit TimelineSection(const char* name);
  ~TimelineSection();
  TimelineSection(const TimelineSection&) = delete;
  TimelineSection& operator=(const TimelineSection&) = delete;

 private:
  const char* name_;
  TimelineRecorder recorder_;
  long long openedNs_ = 0;
};

}  // namespace tilevane
