#pragma once
// The form in which search queries and occasion titles are compared, so
// that the way a word was typed does not decide whether it is found: case,
// the Arabic and Persian forms of yeh and kaf, the zero-width non-joiner
// against a space, vowel marks and runs of white space all compare equal.
//
//   if (normalizeSearch(title).find(normalizeSearch(query)) != std::string::npos) …
//
// Input is UTF-8; bytes that are not UTF-8 become U+FFFD. Pure.
#include <string>
#include <string_view>

namespace orvanta {

// In this order: Unicode lower case; yeh (U+064A) and alef maksura (U+0649)
// become farsi yeh (U+06CC); kaf (U+0643) becomes keheh (U+06A9); the
// zero-width non-joiner (U+200C) becomes a space; the marks U+064B..U+065F
// are removed; every run of white space becomes one space; the ends are
// trimmed.
std::string normalizeSearch(std::string_view text);

}  // namespace orvanta
