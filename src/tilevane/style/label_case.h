#pragma once
// Unicode case mappings of label texts.
#include <string>
#include <string_view>

namespace tilevane {

// The text upper-cased by the full Unicode mapping, except that runs of
// Georgian Mkhedruli (U+10D0..U+10FF) are copied unchanged: their upper-case
// forms are not used in ordinary Georgian writing.
std::u16string upperCaseLabel(std::u16string_view text);

// The text lower-cased by the full Unicode mapping.
std::u16string lowerCaseText(std::u16string_view text);

}  // namespace tilevane
