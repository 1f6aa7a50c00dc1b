#pragma once

#include <string>
#include <vector>

namespace orvanta::runner {

// The argument Windows passes when it starts the program at sign-in.
inline constexpr const char* kStartupArgument = "--windows-startup";

// What the command line asks of this launch.
struct LaunchPlan {
  bool startup = false;                  // start hidden in the notification area
  bool lookForRunningInstance = false;   // hand over to an instance already running
  std::vector<std::string> entryArguments;  // handed on to the application library
  friend bool operator==(const LaunchPlan&, const LaunchPlan&) = default;
};

// `arguments` leaves out the program name. Only the first exact (case-
// sensitive) startup argument is removed. A plain launch with any argument
// always starts a new instance.
LaunchPlan planLaunch(std::vector<std::string> arguments);

// The engine project folder `data` beside the program file. Both separators
// count; a drive root ("C:\") stays whole; an empty program path gives the
// relative "data".
std::u16string projectFolderFor(std::u16string_view programPath);

// `<program folder>\adhan\`: the program path cut before its last separator;
// with no separator (or no path), "\adhan\".
std::u16string adhanFolderFor(std::u16string_view programPath);

}  // namespace orvanta::runner
