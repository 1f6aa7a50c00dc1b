// Plain texts, looked up by name with AppLocalizations::text (C++) or
// Localization.texts.text(name) (QML). Keep one block per area, keys in lower
// camel case, every text in all three languages; Persian in standard spelling
// with zero-width non-joiners ("\u200c") in compound words.
#include "core/l10n/text_tables.h"

namespace orvanta::text_tables {

namespace {

constexpr LocalizedText kPlainTexts[] = {
    // Parts of composed texts.
    {"reminderIntervalEvery", "Every", "هر", "كل"},
    {"mapCacheDaysUnit", "days", "روز", "يوم"},
    {"mapCacheMbUnit", "MB", "مگابایت", "ميغابايت"},
    {"monthNumberLabel", "month", "ماه", "الشهر"},
};

}  // namespace

std::span<const LocalizedText> plainTexts() { return kPlainTexts; }

}  // namespace orvanta::text_tables
