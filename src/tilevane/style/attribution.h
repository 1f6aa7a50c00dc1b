#pragma once
// Attributions of style sources: the HTML text a source gives, and the plain
// text the map's attribution line shows. Parsing is a hand-written scanner
// (no regular expressions), linear in practice and with no recursion, so no
// attribution text can exhaust the stack or run away.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tilevane {

// One piece of an attribution: plain text (never empty) and its link.
struct AttributionSpan {
  std::string text;
  std::optional<std::string> link;
  friend bool operator==(const AttributionSpan&, const AttributionSpan&) = default;
  // The text in double quotes, then " -> " and the link when there is one.
  std::string toString() const;
};

struct StyleAttribution {
  std::string text;       // as the source gave it (may hold HTML)
  std::string plainText;  // for display

  static StyleAttribution parse(const std::string& text);
  // The spans of an attribution text: plain runs and anchors in order.
  static std::vector<AttributionSpan> spans(const std::string& text);

  // Equal by the raw text only.
  friend bool operator==(const StyleAttribution& a, const StyleAttribution& b) { return a.text == b.text; }
};

}  // namespace tilevane

template <>
struct std::hash<tilevane::StyleAttribution> {
  std::size_t operator()(const tilevane::StyleAttribution& a) const noexcept { return std::hash<std::string>()(a.text); }
};
