#pragma once

#include <array>

#include <QLocale>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "core/l10n/app_language.h"
#include "core/l10n/qml/text_set_object.h"

class QQmlEngine;
class QJSEngine;

namespace orvanta {

// The interface language for QML: the current text set and the layout
// direction. The root application sets the language from the user's
// settings; nothing here reads the system's language.
//
//   text: Localization.texts.text("settingsTitle")
//   LayoutMirroring.enabled: Localization.rightToLeft
//
// `texts` is replaced when the language changes, so every binding that reads
// it re-evaluates.
class LocalizationObject : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Localization)
  QML_SINGLETON
  Q_PROPERTY(QString language READ languageCode WRITE setLanguageCode NOTIFY languageChanged)
  Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY languageChanged)
  Q_PROPERTY(Qt::LayoutDirection layoutDirection READ layoutDirection NOTIFY languageChanged)
  Q_PROPERTY(QLocale locale READ locale NOTIFY languageChanged)
  Q_PROPERTY(orvanta::TextSetObject* texts READ texts NOTIFY languageChanged)

 public:
  explicit LocalizationObject(QObject* parent = nullptr);

  // The engine's instance (created on first use).
  static LocalizationObject* instance(QQmlEngine& engine);

  AppLanguage language() const { return language_; }
  void setLanguage(AppLanguage language);

  QString languageCode() const;
  // Accepts anything AppLanguage parsing accepts ("fa", "en-US"); other text
  // is ignored with a warning and the language stays.
  void setLanguageCode(const QString& code);
  bool rightToLeft() const { return isRightToLeft(language_); }
  Qt::LayoutDirection layoutDirection() const { return rightToLeft() ? Qt::RightToLeft : Qt::LeftToRight; }
  // The locale made of the language code alone, for the toolkit's own texts.
  QLocale locale() const;
  TextSetObject* texts() const;

 signals:
  void languageChanged();

 private:
  AppLanguage language_ = kDefaultAppLanguage;
  std::array<TextSetObject*, 3> sets_{};
};

}  // namespace orvanta
