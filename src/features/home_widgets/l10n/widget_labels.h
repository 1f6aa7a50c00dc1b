#pragma once
// The home-widget texts of one language, looked up by key:
//
//   WidgetLabels labels("ar");
//   labels("prayer_isha");   // "العشاء"
//   labels("noSuchKey");     // "noSuchKey": unknown keys come back unchanged
//
// "ar" and "en" choose Arabic and English; any other code chooses Persian.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/l10n/app_language.h"

namespace orvanta {

class WidgetLabels {
 public:
  explicit WidgetLabels(std::string languageCode);
  explicit WidgetLabels(AppLanguage language);

  const std::string& languageCode() const { return code_; }
  AppLanguage language() const { return language_; }

  std::string operator()(std::string_view key) const;
  // Every key with its text, in table order.
  std::vector<std::pair<std::string, std::string>> all() const;
  // How many keys the table has.
  static std::size_t size();

  bool operator==(const WidgetLabels& other) const { return code_ == other.code_; }

 private:
  std::string code_;
  AppLanguage language_;
};

}  // namespace orvanta
