#pragma once

// The two string edits URL templates and style addresses need.

#include <string>
#include <string_view>

namespace tilevane {

inline bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Replaces every occurrence of `from` (not empty), left to right, never
// rescanning replaced text.
inline void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace tilevane
