// Stored cache records: any text must read without a crash (unreadable
// records are none), and a record written from what was read reads back to
// the same document.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "features/weather/domain/weather_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace w = orvanta::weather;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto document = w::readCacheRecord(text);
  if (!document) return 0;
  const auto record = w::parseOutsideJson(text);
  const std::string again = w::cacheRecordText(document->receivedAt, (*record)["body"]);
  if (w::readCacheRecord(again) != document) std::abort();
  return 0;
}
