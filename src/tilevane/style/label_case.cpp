/*
 * Maps label text to upper or lower case, with a plain loop for pure ASCII and ICU for the rest.
 * mapCase wraps the ICU call and returns the text unchanged when ICU reports a failure.
 * Upper-casing goes run by run so that Mkhedruli can be copied, while lower-casing passes the
 * whole text at once.
 */
#include "tilevane/style/label_case.h"

#include <unicode/ustring.h>

#include <limits>

namespace tilevane {

namespace {
using CaseFn = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

bool isAscii(std::u16string_view s) {
  for (char16_t c : s) {
    if (c >= 0x80) return false;
  }
  return true;
}

std::u16string mapCase(std::u16string_view text, CaseFn fn) {
  if (text.empty()) return {};
  // ICU lengths are int32_t; the division by 3 leaves room for mappings that lengthen the text.
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max() / 3)) {
    return std::u16string(text);
  }
  const auto* src = reinterpret_cast<const UChar*>(text.data());
  const auto len = static_cast<int32_t>(text.size());
  std::u16string out(text.size() + 8, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t n = fn(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), src, len, "", &status);
  // On overflow n holds the length needed, so the second call fits. The status must be reset
  // first, because ICU functions return at once when entered with a failure.
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    out.assign(static_cast<std::size_t>(n), u'\0');
    status = U_ZERO_ERROR;
    n = fn(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), src, len, "", &status);
  }
  if (U_FAILURE(status)) return std::u16string(text);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::u16string upperAscii(std::u16string_view s) {
  std::u16string out(s);
  for (auto& c : out) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  }
  return out;
}

bool isMkhedruli(char16_t c) { return c >= 0x10D0 && c <= 0x10FF; }
}  // namespace

std::u16string upperCaseLabel(std::u16string_view text) {
  if (isAscii(text)) return upperAscii(text);
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t j = i;
    // text[i] itself matches keep, so each pass advances by at least one unit.
    const bool keep = isMkhedruli(text[i]);
    while (j < text.size() && isMkhedruli(text[j]) == keep) ++j;
    if (keep) out.append(text.substr(i, j - i));
    else out += mapCase(text.substr(i, j - i), u_strToUpper);
    i = j;
  }
  return out;
}

std::u16string lowerCaseText(std::u16string_view text) {
  if (isAscii(text)) {
    std::u16string out(text);
    for (auto& c : out) {
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    }
    return out;
  }
  // Not split into runs, because a capital sigma maps differently at the end of a word.
  return mapCase(text, u_strToLower);
}

}  // namespace tilevane
