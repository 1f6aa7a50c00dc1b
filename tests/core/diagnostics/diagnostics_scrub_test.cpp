#include "core/diagnostics/diagnostics_scrub.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

struct ScrubCase {
  const char* name;
  QString input;
  QString expected;
};

void PrintTo(const ScrubCase& c, std::ostream* os) { *os << c.name; }

class ScrubTest : public ::testing::TestWithParam<ScrubCase> {};

TEST_P(ScrubTest, Scrubs) { EXPECT_EQ(DiagnosticsScrub::apply(GetParam().input), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Patterns, ScrubTest,
    ::testing::Values(
        ScrubCase{"coordinatesAfterQueryMarks", "https://api.example/w?lat=35.7&lon=-51.4&units=metric",
                  "https://api.example/w?lat=[redacted]&lon=[redacted]&units=metric"},
        ScrubCase{"upperCaseKey", "?LAT=35.7&Longitude=+51", "?LAT=[redacted]&Longitude=[redacted]"},
        ScrubCase{"coordinateWithoutQueryMarkStays", "lat=35.7 and xlat=1", "lat=35.7 and xlat=1"},
        ScrubCase{"decimalPointWithoutDigitsStays", "?lat=35.&lon=x", "?lat=[redacted].&lon=x"},
        ScrubCase{"bearerHeader", "Authorization: Bearer eyJhbGciOi.x", "Authorization: Bearer [redacted]"},
        ScrubCase{"headerWithoutBearer", "authorization:abc def", "authorization:[redacted] def"},
        ScrubCase{"bearerWithoutValueIsTheValue", "Authorization: Bearer   ", "Authorization: [redacted]   "},
        ScrubCase{"tokenAssignment", "token=abc123&x=1 next", "token=[redacted] next"},
        ScrubCase{"passwordWithSpaces", "PASSWORD :  hunter2", "PASSWORD :  [redacted]"},
        ScrubCase{"bareBearer", "sent bearer abc", "sent bearer [redacted]"},
        ScrubCase{"fileReference", "cannot open file:C:\\Users\\me\\adhan.mp3 while playing",
                  "cannot open file:[redacted] while playing"},
        ScrubCase{"fileKeepsLowerCasePrefix", "FILE:/tmp/x", "file:[redacted]"},
        ScrubCase{"dsn", "init https://0123456789abcdef0123456789abcdef@o1.example/42 failed", "init [dsn] failed"},
        ScrubCase{"dsnKeyTooShort", "https://0123456@o1.example/42", "https://0123456@o1.example/42"},
        ScrubCase{"dsnNeedsLowerCaseScheme", "HTTPS://0123456789@o1.example/42", "HTTPS://0123456789@o1.example/42"},
        // Unicode white space ends a value; look-alikes do not.
        ScrubCase{"noBreakSpaceEndsValue", QString::fromUtf16(u"token=abc\u00a0rest"), QString::fromUtf16(u"token=[redacted]\u00a0rest")},
        ScrubCase{"ideographicSpaceSeparates", QString::fromUtf16(u"bearer\u3000abc def"), QString::fromUtf16(u"bearer\u3000[redacted] def")},
        ScrubCase{"byteOrderMarkIsSpace", QString::fromUtf16(u"token=\ufeffabc"), QString::fromUtf16(u"token=\ufeff[redacted]")},
        ScrubCase{"nextLineIsNotSpace", QString::fromUtf16(u"token=abc\u0085def"), QString::fromUtf16(u"token=[redacted]")},
        ScrubCase{"zeroWidthSpaceIsNotSpace", QString::fromUtf16(u"file:a\u200bb c"), QString::fromUtf16(u"file:[redacted] c")},
        // Only ASCII letters fold: the Kelvin sign is not a k.
        ScrubCase{"kelvinSignDoesNotFold", QString::fromUtf16(u"to\u212aen=abc"), QString::fromUtf16(u"to\u212aen=abc")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScrubLength, CutsAfterFiveHundredUnits) {
  const QString exact(500, u'a');
  EXPECT_EQ(DiagnosticsScrub::apply(exact), exact);
  const QString longer(501, u'a');
  EXPECT_EQ(DiagnosticsScrub::apply(longer), QString(500, u'a') + QChar(0x2026));
}

TEST(ScrubLength, NeverSplitsSurrogatePair) {
  const QString emoji = QString::fromUtf16(u"\U0001F54C");
  // The pair occupies units 499 and 500: it goes whole.
  const QString straddling = QString(499, u'a') + emoji + QString(5, u'b');
  EXPECT_EQ(DiagnosticsScrub::apply(straddling), QString(499, u'a') + QChar(0x2026));
  // The pair ends exactly at the cut: it stays.
  const QString ending = QString(498, u'a') + emoji + QString(5, u'b');
  EXPECT_EQ(DiagnosticsScrub::apply(ending), QString(498, u'a') + emoji + QChar(0x2026));
}

TEST(ScrubLength, CountsTheScrubbedText) {
  // Long before scrubbing, short after it.
  const QString text = QStringLiteral("token=") + QString(600, u'x');
  EXPECT_EQ(DiagnosticsScrub::apply(text), QStringLiteral("token=[redacted]"));
}

TEST(ScrubUtf8, KeepsLeadingByteOrderMark) {
  EXPECT_EQ(DiagnosticsScrub::apply(std::string_view("\xEF\xBB\xBFtoken=1")), "\xEF\xBB\xBFtoken=[redacted]");
}

}  // namespace
}  // namespace orvanta
