/*
 * Finds a label by its key in a constant table and picks the column of the language. The returned
 * views point to string literals, so they stay valid for the whole run.
 */
#include "features/prayer/domain/standin_widget_labels.h"

namespace orvanta::StandinWidgetLabels {
namespace {

struct Label {
  std::string_view key, en, fa, ar;
};

constexpr Label kLabels[] = {
    {"prayer_fajr", "Fajr", "صبح", "الفجر"},
    {"prayer_sunrise", "Sunrise", "طلوع", "الشروق"},
    {"prayer_dhuhr", "Dhuhr", "ظهر", "الظهر"},
    {"prayer_asr", "Asr", "عصر", "العصر"},
    {"prayer_sunset", "Sunset", "غروب", "الغروب"},
    {"prayer_maghrib", "Maghrib", "مغرب", "المغرب"},
    {"prayer_isha", "Isha", "عشا", "العشاء"},
    {"prayer_midnight", "Midnight", "نیمه\u200cشب", "منتصف الليل"},
};

}  // namespace

std::string_view text(std::string_view key, AppLanguage language) {
  for (const Label& label : kLabels) {
    // Keys are compared exactly: "fajr" or "Prayer_Fajr" matches no row and ends in the empty
    // view.
    if (label.key != key) continue;
    switch (language) {
      case AppLanguage::english: return label.en;
      case AppLanguage::arabic: return label.ar;
      default: return label.fa;
    }
  }
  return {};
}

}  // namespace orvanta::StandinWidgetLabels
