/*
 * Builds the wording of the update prompt for one store and one language. The store name is
 * settled first because the message and the open button both embed it, and the fixed phrases go
 * through one language switch that falls back to English.
 */
#include "features/navigation/application/store_update_texts.h"

namespace orvanta {
namespace {

QString pick(AppLanguage language, const char* english, const char* persian, const char* arabic) {
  switch (language) {
    case AppLanguage::persian: return QString::fromUtf8(persian);
    case AppLanguage::arabic: return QString::fromUtf8(arabic);
    default: return QString::fromUtf8(english);
  }
}

}  // namespace

QString storeName(DistributionChannel channel, AppLanguage language) {
  if (channel == DistributionChannel::bazaar) {
    // The escape U+200C is a zero-width non-joiner: it keeps the Persian letters on both sides
    // unjoined without showing a space.
    return pick(language, "Cafe Bazaar", "کافه\u200cبازار", "كافه بازار");
  }
  return pick(language, "Myket", "مایکت", "مايكت");
}

StoreUpdateTexts storeUpdateTexts(DistributionChannel channel, const QString& versionLabel, AppLanguage language) {
  const QString store = storeName(channel, language);
  // U+2066 opens the isolate and U+2069 closes it, so the two must stay paired around the label.
  const QString label = QChar(0x2066) + versionLabel + QChar(0x2069);
  StoreUpdateTexts texts;
  texts.storeName = store;
  texts.title = pick(language, "Update Orvanta", "به\u200cروزرسانی اورانتا", "تحديث اورانتا");
  switch (language) {
    case AppLanguage::persian:
      texts.message = QString::fromUtf8("نسخهٔ ") + label + QString::fromUtf8(" در ") + store +
                      QString::fromUtf8(" آمادهٔ دریافت است.");
      break;
    case AppLanguage::arabic:
      texts.message = QString::fromUtf8("الإصدار ") + label + QString::fromUtf8(" متاح للتنزيل من ") + store +
                      QStringLiteral(".");
      break;
    default:
      texts.message = QStringLiteral("Version ") + label + QStringLiteral(" is available on ") + store +
                      QStringLiteral(".");
  }
  // The verb texts end in a space, so the store name follows directly, as in "Open Myket".
  texts.openButton = pick(language, "Open ", "رفتن به ", "فتح ") + store;
  texts.laterButton = pick(language, "Later", "بعداً", "لاحقًا");
  return texts;
}

}  // namespace orvanta
