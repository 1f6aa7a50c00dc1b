#include "core/l10n/app_language.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

TEST(AppLanguage, CodesDirectionsAndOrder) {
  EXPECT_EQ(kAppLanguages[0], AppLanguage::persian);
  EXPECT_EQ(kAppLanguages[1], AppLanguage::arabic);
  EXPECT_EQ(kAppLanguages[2], AppLanguage::english);
  EXPECT_EQ(languageCode(AppLanguage::persian), "fa");
  EXPECT_EQ(languageCode(AppLanguage::arabic), "ar");
  EXPECT_EQ(languageCode(AppLanguage::english), "en");
  EXPECT_TRUE(isRightToLeft(AppLanguage::persian));
  EXPECT_TRUE(isRightToLeft(AppLanguage::arabic));
  EXPECT_FALSE(isRightToLeft(AppLanguage::english));
  EXPECT_EQ(kDefaultAppLanguage, AppLanguage::persian);
}

TEST(AppLanguage, TryParseReadsTheLanguagePartOnly) {
  struct Case {
    std::optional<std::string_view> text;
    std::optional<AppLanguage> expected;
  };
  const Case cases[] = {
      {"en-US", AppLanguage::english}, {"AR", AppLanguage::arabic},   {"fa_IR", AppLanguage::persian},
      {"fa", AppLanguage::persian},    {"En_gb-x", AppLanguage::english},
      {"de", std::nullopt},            {"", std::nullopt},            {std::nullopt, std::nullopt},
      {"-en", std::nullopt},           {"fas", std::nullopt},         {"e", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tryParseAppLanguage(c.text), c.expected) << (c.text ? *c.text : "<absent>");
  }
}

}  // namespace
}  // namespace orvanta
