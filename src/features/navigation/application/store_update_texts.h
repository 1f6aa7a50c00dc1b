#pragma once

#include <QString>

#include "core/config/distribution_channel.h"
#include "core/l10n/app_language.h"

namespace orvanta {

// The texts of the store-update prompt in one language.
struct StoreUpdateTexts {
  QString storeName;
  QString title;
  // The version label sits between the bidirectional isolates U+2066 and
  // U+2069, so its digits keep their order in right-to-left text.
  QString message;
  QString openButton;
  QString laterButton;

  friend bool operator==(const StoreUpdateTexts&, const StoreUpdateTexts&) = default;
};

// Cafe Bazaar for its channel; Myket for every other one.
QString storeName(DistributionChannel channel, AppLanguage language);
StoreUpdateTexts storeUpdateTexts(DistributionChannel channel, const QString& versionLabel, AppLanguage language);

}  // namespace orvanta
