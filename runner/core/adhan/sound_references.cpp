/*
 * Maps sound references to file paths that a device command can quote. The prefix picks the
 * branch: clip names go through clipPath and its two checks, file paths through the quoting check
 * alone. A refusal comes back as no value.
 */
#include "runner/core/adhan/sound_references.h"

#include "runner/core/text_utf.h"

namespace orvanta::runner {

bool isSafeClipName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

bool isQuotableDevicePath(std::u16string_view path) {
  if (path.empty()) return false;
  for (char16_t c : path) {
    if (c == u'"' || c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

std::optional<std::u16string> clipPath(std::string_view name, const std::u16string& adhanFolder) {
  if (!isSafeClipName(name)) return std::nullopt;
  auto path = adhanFolder + utf8ToUtf16(name) + u".mp3";
  // The name has passed already, so this catches a folder with a quotation mark or control
  // character.
  if (!isQuotableDevicePath(path)) return std::nullopt;
  return path;
}

std::optional<std::u16string> soundReferencePath(std::string_view reference, const std::u16string& adhanFolder) {
  if (reference.substr(0, 4) == "raw:") return clipPath(reference.substr(4), adhanFolder);
  if (reference.substr(0, 5) == "file:") {
    // Invalid UTF-8 converts to empty text, which the next check refuses.
    auto path = utf8ToUtf16(reference.substr(5));
    if (!isQuotableDevicePath(path)) return std::nullopt;
    return path;
  }
  return std::nullopt;
}

}  // namespace orvanta::runner
