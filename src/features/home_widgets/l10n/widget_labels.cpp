/*
 * Reads home-widget texts from a shared table. The constructor settles the language once, and each
 * lookup then takes that language's text from the row it finds.
 */
#include "features/home_widgets/l10n/widget_labels.h"

#include "core/l10n/localized_text.h"
#include "core/l10n/text_tables.h"

namespace orvanta {

namespace {

AppLanguage columnOf(std::string_view code) {
  if (code == "ar") return AppLanguage::arabic;
  if (code == "en") return AppLanguage::english;
  return AppLanguage::persian;
}

}  // namespace

// language_ is computed from code_, so code_ must stay declared first in the class. The code is
// kept as given: "fr" reads Persian texts yet compares unequal to "fa", because equality looks at
// code_.
WidgetLabels::WidgetLabels(std::string languageCode)
    : code_(std::move(languageCode)), language_(columnOf(code_)) {}

WidgetLabels::WidgetLabels(AppLanguage language) : code_(orvanta::languageCode(language)), language_(language) {}

std::string WidgetLabels::operator()(std::string_view key) const {
  const LocalizedText* text = findLocalizedText(text_tables::kWidgetLabelGroup, key);
  return std::string(text ? text->in(language_) : key);
}

std::vector<std::pair<std::string, std::string>> WidgetLabels::all() const {
  std::vector<std::pair<std::string, std::string>> out;
  out.reserve(size());
  for (const LocalizedText& text : text_tables::widgetLabels()) {
    out.emplace_back(std::string(text.key), std::string(text.in(language_)));
  }
  return out;
}

std::size_t WidgetLabels::size() { return text_tables::widgetLabels().size(); }

}  // namespace orvanta
