#pragma once
// Committed expectations (golden images, snapshots) are written anew only
// when their variable is exactly "1" (ORVANTA_UPDATE_GOLDENS=1); any other
// value, 0 included, compares. A test that writes fails, so a rewriting run
// is never taken for a pass: look at what was written, then run again.
#include <cstdlib>
#include <string_view>

namespace orvanta::testing {

inline bool rewritesExpectations(const char* variable) {
  const char* value = std::getenv(variable);
  return value && std::string_view(value) == "1";
}

}  // namespace orvanta::testing
