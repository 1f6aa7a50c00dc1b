#pragma once

#include <string>
#include <string_view>

namespace orvanta::runner {

// Longest UTF-16 text converted; the rest is ignored.
inline constexpr std::size_t kMaxUtf16Units = 32767;

// UTF-8 of a UTF-16 text, read up to its first zero unit or kMaxUtf16Units.
// An unpaired surrogate makes the whole result empty.
std::string utf16ToUtf8(std::u16string_view text);

// UTF-16 of a UTF-8 text; invalid UTF-8 gives an empty text.
std::u16string utf8ToUtf16(std::string_view text);

bool isValidUtf8(std::string_view text);

}  // namespace orvanta::runner
