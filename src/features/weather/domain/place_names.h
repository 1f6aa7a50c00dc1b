#pragma once
// Alphabetical order of place names in the interface language: Persian and
// Arabic by their own alphabets (letter variants folded, marks and
// zero-width characters ignored), English by lower-case code units. Plain
// code-unit comparison of keys, not a collation library, so every machine
// sorts alike.
//
//   sortPlaceNames(places, "fa", [](const WeatherLocation& p) -> const std::string& { return p.name; });

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvanta::weather {

// "fa-IR" and "fa_IR" give "fa"; anything but fa, ar or en gives "en".
std::string normalizePlaceLanguage(std::string_view languageTag);

// The sort key of a UTF-8 name in "fa", "ar" or "en" (others as "en"),
// compared code unit by code unit.
std::u16string placeNameKey(std::string_view name, std::string_view language);

// Stable sort by placeNameKey: equal keys keep their input order. Keys are
// computed once per item.
template <class T, class NameOf>
void sortPlaceNames(std::vector<T>& items, std::string_view language, NameOf nameOf) {
  std::vector<std::pair<std::u16string, std::size_t>> keyed;
  keyed.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) keyed.emplace_back(placeNameKey(nameOf(items[i]), language), i);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<T> sorted;
  sorted.reserve(items.size());
  for (const auto& [key, index] : keyed) sorted.push_back(std::move(items[index]));
  items = std::move(sorted);
}

// Unicode lower and upper case (full mappings, no locale tailoring).
std::string lowerCase(std::string_view text);
std::string upperCase(std::string_view text);

}  // namespace orvanta::weather
