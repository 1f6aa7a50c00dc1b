// The hadith file next to the program: any bytes either turn the art off or
// give hadiths whose four texts are non-empty and carry no surrounding
// spaces, never a crash or an exception.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "features/prayer/domain/windows_adhan_art.h"

namespace {

bool isTrimmed(const std::string& text) {
  if (text.empty()) return false;
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  return !space(text.front()) && !space(text.back());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto hadiths = orvanta::parseAdhanHadiths(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!hadiths) return 0;
  for (const auto& h : *hadiths) {
    if (!isTrimmed(h.narrator) || !isTrimmed(h.arabic) || !isTrimmed(h.translation) || !isTrimmed(h.source)) {
      std::abort();
    }
  }
  return 0;
}
