/*
 * Checks and cleans the contact form's mobile, subject and message texts with functions that keep
 * no state. The validators trim first, and mobileValid() then tests the output of
 * normalizedMobile(), so it judges the form that is meant to be sent.
 */
#include "features/contact/domain/contact_form.h"

namespace orvanta::ContactForm {

bool isWhitespace(char16_t c) {
  switch (c) {
    case u'\t': case u'\n': case 0x0B: case 0x0C: case u'\r': case u' ':
    case 0x00A0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

QString trimmed(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && isWhitespace(text[begin].unicode())) ++begin;
  while (end > begin && isWhitespace(text[end - 1].unicode())) --end;
  // For text of blanks alone begin has reached end, so the length is 0 and the result empty.
  return text.mid(begin, end - begin);
}

QString normalizedMobile(const QString& text) {
  QString result;
  result.reserve(text.size());
  for (QChar ch : text) {
    const char16_t c = ch.unicode();
    if (isWhitespace(c) || c == u'(' || c == u')' || c == u'-') continue;
    if (c >= 0x06F0 && c <= 0x06F9) {
      // The offset within the digit block is added to '0': U+06F5 minus U+06F0 is 5, which gives
      // '5'.
      result.append(QChar(u'0' + (c - 0x06F0)));
    } else if (c >= 0x0660 && c <= 0x0669) {
      result.append(QChar(u'0' + (c - 0x0660)));
    } else {
      // Letters and other signs are kept, so that mobileValid() can reject them.
      result.append(ch);
    }
  }
  return result;
}

bool mobileValid(const QString& text) {
  const QString value = trimmed(text);
  // Tested before normalising, so "()" does not pass as blank: it normalises to nothing and fails
  // with 0 digits.
  if (value.isEmpty()) return true;
  const QString mobile = normalizedMobile(value);
  // A leading plus is not counted: "+12 (345) 678-90" becomes "+1234567890", 11 units with 10
  // digits. A plus further in fails the loop.
  const qsizetype start = mobile.startsWith(u'+') ? 1 : 0;
  const qsizetype digits = mobile.size() - start;
  if (digits < 7 || digits > 15) return false;
  for (qsizetype i = start; i < mobile.size(); ++i) {
    if (mobile[i] < u'0' || mobile[i] > u'9') return false;
  }
  return true;
}

bool subjectValid(const QString& text) {
  const QString value = trimmed(text);
  if (value.isEmpty() || value.size() > kMaxSubjectLength) return false;
  for (QChar ch : value) {
    const char16_t c = ch.unicode();
    if (c <= 0x1F || (c >= 0x7F && c <= 0x9F)) return false;
  }
  return true;
}

bool messageValid(const QString& text) {
  const qsizetype length = trimmed(text).size();
  return length >= 1 && length <= kMaxMessageLength;
}

}  // namespace orvanta::ContactForm
