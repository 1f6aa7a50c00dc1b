/*
 * Checks how the picker line rounds a muezzin's duration and size, drops a part that is missing,
 * and follows the language's digits.
 */
#include <gtest/gtest.h>

#include "features/prayer/domain/adhan_picker_line.h"

namespace orvanta {
namespace {

TEST(AdhanPickerLine, DurationAndSizeInTheLanguagesDigits) {
  struct Case {
    AppLanguage language;
    double seconds;
    std::int64_t bytes;
    std::optional<std::string> line;
  };
  // 59.6 s rounds up to 60 and reads 1:00, while 0.4 s rounds to 0 and gives no line. One byte
  // still shows a size, as 0 MB.
  const Case cases[] = {
      {AppLanguage::english, 59.6, 0, "1:00"},
      {AppLanguage::english, 0.4, 0, std::nullopt},
      {AppLanguage::english, 0, 3'249'000, "3.2 MB"},
      {AppLanguage::english, 185, 3'000'000, "3:05 · 3 MB"},
      {AppLanguage::english, 65, 1, "1:05 · 0 MB"},
      {AppLanguage::persian, 185, 3'249'000, "۳:۰۵ · ۳٫۲ مگابایت"},
      {AppLanguage::arabic, 9.5, 0, "٠:١٠"},
  };
  for (const Case& c : cases) {
    Muezzin m;
    m.durationSeconds = c.seconds;
    m.sizeBytes = c.bytes;
    EXPECT_EQ(adhanPickerLine(CalendarDateFormatter(c.language), m), c.line) << c.seconds << " s, " << c.bytes;
  }
}

}  // namespace
}  // namespace orvanta
