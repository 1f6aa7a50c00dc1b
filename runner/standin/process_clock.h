#pragma once

namespace orvanta::runner {

// Wall-clock milliseconds since this process was started (from the kernel's
// record of the process start).
double millisecondsSinceProcessStart();

}  // namespace orvanta::runner
