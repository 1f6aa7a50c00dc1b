#pragma once
// Qt's own texts in the interface language: the buttons, labels and layout
// direction of Qt's file dialog. Qt's catalogues for the language come from
// the system's Qt translations folder (Debian's qt6-translations-l10n); the
// two labels of the dialog they lack ("File name", "Filter") come from the
// program's texts. English needs none. Missing catalogues leave Qt's English.
//
//   ToolkitTranslations::use(AppLanguage::persian);   // before a Qt dialog is made
//
// Process-wide (the application's translators) and on the GUI thread only.
#include "core/l10n/app_language.h"

namespace orvanta {

class ToolkitTranslations {
 public:
  // Replaces the translations of the previous language; the same language
  // again does nothing. True when the language changed (texts made earlier
  // need retranslating).
  static bool use(AppLanguage language);
};

}  // namespace orvanta
