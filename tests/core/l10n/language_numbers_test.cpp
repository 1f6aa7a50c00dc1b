#include "core/l10n/language_numbers.h"

#include <limits>

#include <gtest/gtest.h>

namespace orvanta {
namespace {

TEST(LanguageNumbers, DigitsFollowTheLanguage) {
  EXPECT_EQ(LanguageNumbers::digits(AppLanguage::persian, "12:05 a9"), "۱۲:۰۵ a۹");
  EXPECT_EQ(LanguageNumbers::digits(AppLanguage::arabic, "12:05"), "١٢:٠٥");
  EXPECT_EQ(LanguageNumbers::digits(AppLanguage::english, "12:05"), "12:05");
  EXPECT_EQ(LanguageNumbers::digits(AppLanguage::persian, "٣ ۳"), "٣ ۳");
}

TEST(LanguageNumbers, IntegerAndGroupedFormats) {
  EXPECT_EQ(LanguageNumbers::integer(AppLanguage::english, 1234567), "1234567");
  EXPECT_EQ(LanguageNumbers::integer(AppLanguage::persian, 1234), "۱۲۳۴");
  EXPECT_EQ(LanguageNumbers::integer(AppLanguage::english, -5), "-5");
  EXPECT_EQ(LanguageNumbers::integer(AppLanguage::persian, -5), "\u200E\u2212۵");
  EXPECT_EQ(LanguageNumbers::integer(AppLanguage::arabic, -5), "\u061C-٥");
  EXPECT_EQ(LanguageNumbers::integer(AppLanguage::english, std::numeric_limits<std::int64_t>::min()),
            "-9223372036854775808");

  EXPECT_EQ(LanguageNumbers::grouped(AppLanguage::english, 999), "999");
  EXPECT_EQ(LanguageNumbers::grouped(AppLanguage::english, 1000), "1,000");
  EXPECT_EQ(LanguageNumbers::grouped(AppLanguage::english, -1234567), "-1,234,567");
  EXPECT_EQ(LanguageNumbers::grouped(AppLanguage::persian, 1234), "۱٬۲۳۴");
  EXPECT_EQ(LanguageNumbers::grouped(AppLanguage::arabic, 10240), "١٠٬٢٤٠");
}

TEST(LanguageNumbers, DecimalKeepsAtMostOneFractionDigit) {
  struct Case {
    double x;
    const char* en;
  };
  const Case cases[] = {
      {2.0, "2"},     {1.5, "1.5"},   {1.25, "1.2"},  {1.35, "1.4"},     {1.04, "1"},
      {9.96, "10"},   {99.95, "100"}, {0.05, "0"},    {-0.04, "0"},      {-2.5, "-2.5"},
      {12.05, "12"},  {1e20, "100000000000000000000"}, {0.0, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(LanguageNumbers::decimal(AppLanguage::english, c.x), c.en) << c.x;
  EXPECT_EQ(LanguageNumbers::decimal(AppLanguage::persian, 1.5), "۱٫۵");
  EXPECT_EQ(LanguageNumbers::decimal(AppLanguage::arabic, 21.5), "٢١٫٥");
  EXPECT_EQ(LanguageNumbers::decimal(AppLanguage::english, std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_EQ(LanguageNumbers::decimal(AppLanguage::english, -std::numeric_limits<double>::infinity()), "-∞");
}

}  // namespace
}  // namespace orvanta
