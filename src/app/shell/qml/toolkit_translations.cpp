/*
 * Swaps the application's translators so that Qt's own dialogs speak the chosen language. One
 * process-wide record holds the current language and owns the installed translators. A change
 * first removes the old set, then loads Qt's catalogues, and last adds a small translator for two
 * labels of the file dialog.
 */
#include "app/shell/qml/toolkit_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QtCore/qdebug.h>
#include <memory>
#include <optional>
#include <vector>

#include "core/l10n/app_localizations.h"
#include "core/l10n/qml/qt_text.h"

namespace orvanta {
namespace {

// The texts of Qt's file dialog that Qt's own catalogues do not translate.
class DialogLabels final : public QTranslator {
 public:
  explicit DialogLabels(AppLanguage language) : texts_(language) {}

  // No catalogue is loaded here, so the base class would report this translator as empty, and Qt
  // announces no language change for an empty one.
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* sourceText, const char*, int) const override {
    // A null text means "not mine": Qt then asks the translators installed earlier.
    if (qstrcmp(context, "FileDialog") != 0) return {};
    if (qstrcmp(sourceText, "File name") == 0) return q(texts_.text("fileDialogFileName"));
    if (qstrcmp(sourceText, "Filter") == 0) return q(texts_.text("fileDialogFilter"));
    return {};
  }

 private:
  AppLocalizations texts_;
};

struct Installed {
  std::optional<AppLanguage> language;
  std::vector<std::unique_ptr<QTranslator>> translators;
};

Installed& installed() {
  static Installed state;
  return state;
}

}  // namespace

bool ToolkitTranslations::use(AppLanguage language) {
  Installed& state = installed();
  // The language is unset at first, so the first call does its work and returns true, even for
  // English.
  if (state.language == language) return false;
  // Qt keeps plain pointers to the translators, so they are taken out before clear() deletes them.
  for (const auto& translator : state.translators) QCoreApplication::removeTranslator(translator.get());
  state.translators.clear();
  state.language = language;
  if (language == AppLanguage::english) return true;
  const QString code = q(languageCode(language));
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  for (const char* catalogue : {"qtbase_", "qtdeclarative_"}) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLatin1String(catalogue) + code, folder)) {
      qDebug().noquote() << "l10n.toolkit_catalogue_missing:" << QLatin1String(catalogue) + code << "is not in"
                         << folder << "- Qt's dialogs keep some English";
      // A missing catalogue is skipped alone; the other one and the dialog labels are still
      // installed.
      continue;
    }
    QCoreApplication::installTranslator(translator.get());
    state.translators.push_back(std::move(translator));
  }
  // Installed last, so asked first.
  auto labels = std::make_unique<DialogLabels>(language);
  QCoreApplication::installTranslator(labels.get());
  state.translators.push_back(std::move(labels));
  return true;
}

}  // namespace orvanta
