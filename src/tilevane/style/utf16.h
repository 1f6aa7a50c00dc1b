#pragma once
// UTF-8 / UTF-16 conversion and code-point counting for style texts.
#include <cstddef>
#include <string>
#include <string_view>

namespace tilevane {

// Invalid UTF-8 sequences become U+FFFD.
std::u16string utf8ToUtf16(std::string_view s);
// Unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(std::u16string_view s);

// Number of code points (a surrogate pair counts once, a lone surrogate once).
std::size_t codePointCount(std::u16string_view s);
// UTF-16 offset of the code point with the given index (clamped to the end).
std::size_t codeUnitOffset(std::u16string_view s, std::size_t codePoints);

}  // namespace tilevane
