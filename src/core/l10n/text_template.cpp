/*
 * Replaces named blanks in a text in a single left-to-right scan. Finished output goes to a
 * separate string and the scan reads only the input, so nothing that was filled in is looked at
 * again.
 */
#include "core/l10n/text_template.h"

namespace orvanta {

// For "a{n}b" with n = "5", the brace is at 1 and its partner at 3, the name is the one character
// between them, and the scan goes on at 4, giving "a5b". An empty text gives an empty string.
std::string fillTemplate(std::string_view text, std::initializer_list<TemplateValue> values) {
  std::string out;
  // The 32 extra bytes are only headroom for the values; a longer result still grows the string as
  // usual.
  out.reserve(text.size() + 32);
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '{') {
      const std::size_t close = text.find('}', i + 1);
      // Without a closing brace there is no blank to fill, and the opening brace is copied like
      // any other character.
      if (close != std::string_view::npos) {
        const std::string_view name = text.substr(i + 1, close - i - 1);
        bool filled = false;
        // The search stops at the first match, so the earlier of two values with the same name
        // wins. Names are compared exactly, including case and spaces.
        for (const auto& [key, value] : values) {
          if (key == name) {
            out += value;
            filled = true;
            break;
          }
        }
        if (filled) {
          i = close + 1;
          continue;
        }
      }
    }
    // After an unknown blank only its opening brace is copied, not the whole blank. In "{x {n}"
    // the first name read is "x {n", which matches nothing, yet the scan then reaches the inner
    // "{n}" and can still fill it.
    out += text[i++];
  }
  return out;
}

}  // namespace orvanta
