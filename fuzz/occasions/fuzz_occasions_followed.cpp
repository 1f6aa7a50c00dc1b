// The stored list of followed occasions, one text per line: any list must
// read without a crash, and what reads must write and read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "features/occasions/domain/occasion_preference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> texts(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      texts.emplace_back();
    } else {
      texts.back().push_back(static_cast<char>(data[i]));
    }
  }
  const auto map = orvanta::OccasionPreferenceMap::fromStoredList(texts);
  const auto written = map.toStoredList();
  if (orvanta::OccasionPreferenceMap::fromStoredList(written) != map) std::abort();
  return 0;
}
