/*
 * Feeds typed text to the ContactForm checks and compares the outcome with fixed expectations. A
 * mobile number goes through trimmed and then normalizedMobile, while mobileValid takes the text
 * as typed. The subject and message tests probe length limits, control characters and blank input.
 */
#include <gtest/gtest.h>

#include <QString>

#include "features/contact/domain/contact_form.h"

namespace orvanta {
namespace {

TEST(ContactFormChecks, MobileNumbersAreNormalisedAndChecked) {
  struct Case {
    const char* typed;
    const char* normalised;
    bool valid;
  };
  // Spaces, hyphens and brackets drop out and Persian or Arabic digits become ASCII; dots, a
  // misplaced plus or a zero-width space stay in and make the number invalid. Blank input is
  // valid. Seven digits pass, six and sixteen do not.
  const Case cases[] = {
      {"۰۹۱۲ ۳۴۵-۶۷۸۹", "09123456789", true},
      {"+98 (912) 345 6789", "+989123456789", true},
      {"٠٩١٢٣٤٥٦٧٨٩", "09123456789", true},
      {"\u00A0۰۹۱۲\u2003۳۴۵۶۷۸۹\u3000", "09123456789", true},
      {"", "", true},
      {"   ", "", true},
      {"123456", "123456", false},
      {"1234567", "1234567", true},
      {"1234567890123456", "1234567890123456", false},
      {"0912+3456789", "0912+3456789", false},
      {"++989123456789", "++989123456789", false},
      {"0912.345.6789", "0912.345.6789", false},
      {"0912\u200B3456789", "0912\u200B3456789", false},  // a zero-width space is no white space
  };
  for (const auto& c : cases) {
    const QString typed = QString::fromUtf8(c.typed);
    EXPECT_EQ(ContactForm::normalizedMobile(ContactForm::trimmed(typed)), QString::fromUtf8(c.normalised)) << c.typed;
    // Gets the untrimmed text, so the check has to cope with outer spaces itself.
    EXPECT_EQ(ContactForm::mobileValid(typed), c.valid) << c.typed;
  }
}

TEST(ContactFormChecks, SubjectsAndMessagesKeepTheirLimits) {
  EXPECT_TRUE(ContactForm::subjectValid(QString(120, u'س')));
  // 123 characters as typed, yet 120 once the two spaces and the newline at the ends are gone: the
  // limit counts trimmed text.
  EXPECT_TRUE(ContactForm::subjectValid(QStringLiteral("  ") + QString(120, u'a') + QStringLiteral("\n")));
  EXPECT_FALSE(ContactForm::subjectValid(QString(121, u'a')));
  // Inside a subject a line break is refused, unlike the trailing one above; messages allow it.
  EXPECT_FALSE(ContactForm::subjectValid(QStringLiteral("two\nlines")));
  EXPECT_FALSE(ContactForm::subjectValid(QStringLiteral("a\ttab")));
  EXPECT_FALSE(ContactForm::subjectValid(QStringLiteral("c1 \u0085 control")));
  EXPECT_FALSE(ContactForm::subjectValid(QStringLiteral(" \u3000 ")));
  EXPECT_TRUE(ContactForm::messageValid(QString(3000, u'm')));
  EXPECT_FALSE(ContactForm::messageValid(QString(3001, u'm')));
  EXPECT_TRUE(ContactForm::messageValid(QStringLiteral("line one\nline two")));
  EXPECT_FALSE(ContactForm::messageValid(QStringLiteral("   \n\t ")));
}

}  // namespace
}  // namespace orvanta
