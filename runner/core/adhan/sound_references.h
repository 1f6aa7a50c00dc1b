#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvanta::runner {

// Built-in clip names are plain identifiers, so a name can never reach
// outside the adhan folder.
bool isSafeClipName(std::string_view name);

// A path may be placed between quotation marks in a device command only when
// it holds no quotation mark and no control character.
bool isQuotableDevicePath(std::u16string_view path);

// The file a sound reference names: "raw:<name>" → <adhan folder><name>.mp3,
// "file:<path>" → the path. Unsafe names and paths, and any other form
// ("url:..." included), name nothing. Existence is not checked here.
std::optional<std::u16string> soundReferencePath(std::string_view reference, const std::u16string& adhanFolder);

// <adhan folder><name>.mp3 for a safe clip name.
std::optional<std::u16string> clipPath(std::string_view name, const std::u16string& adhanFolder);

}  // namespace orvanta::runner
