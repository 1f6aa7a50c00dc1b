#pragma once

// The contact form's checks. Whitespace is the ECMAScript set (the ASCII
// blanks and line ends plus the Unicode space separators, U+FEFF, U+2028 and
// U+2029) and lengths count UTF-16 code units, as the form's text fields do.

#include <QString>

namespace orvanta::ContactForm {

inline constexpr int kMaxSubjectLength = 120;
inline constexpr int kMaxMessageLength = 3000;

bool isWhitespace(char16_t c);
// Without leading and trailing whitespace.
QString trimmed(const QString& text);

// Every whitespace, "(", ")" and "-" removed, and Extended Arabic-Indic and
// Arabic-Indic digits turned into Latin ones.
QString normalizedMobile(const QString& text);

// Each takes the field's text as typed (it is trimmed here).
// Empty, or an optional "+" and 7 to 15 digits once normalised.
bool mobileValid(const QString& text);
// 1 to 120 units on one line: no C0 or C1 control character, DEL included.
bool subjectValid(const QString& text);
// 1 to 3000 units.
bool messageValid(const QString& text);

}  // namespace orvanta::ContactForm
