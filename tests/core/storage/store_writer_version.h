#pragma once

#include <string>
#include <vector>

namespace orvanta {

// Version n of the crash test's store: the counter and a payload made from it.
inline std::vector<std::string> storeWriterVersion(int n) {
  return {std::to_string(n), std::string(50000 + n % 1000, char('a' + n % 26))};
}

}  // namespace orvanta
