#pragma once
// Fills the named blanks of an interface text ("{place}", "{n}") in one pass:
// a filled-in value is never searched again, so a place name that happens to
// contain "{n}" stays as it is. Unknown blanks stay in the text.
//
//   fillTemplate(texts.text("prayerCardTitle"), {{"place", place.name}});
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace orvanta {

using TemplateValue = std::pair<std::string_view, std::string_view>;

std::string fillTemplate(std::string_view text, std::initializer_list<TemplateValue> values);

}  // namespace orvanta
