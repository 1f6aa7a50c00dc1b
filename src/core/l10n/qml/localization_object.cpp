/*
 * Holds the current interface language for QML and tells bindings when it changes. One text set
 * per language is created at the start, and a language change only switches which of them is
 * handed out. Both setters end in the same place, so the change signal is sent only for a real
 * change, and everything else is derived from the stored language when it is read.
 */
#include "core/l10n/qml/localization_object.h"

#include <QDebug>
#include <QQmlEngine>

namespace orvanta {

LocalizationObject::LocalizationObject(QObject* parent) : QObject(parent) {
  for (AppLanguage language : kAppLanguages) {
    // The enumerator's value is the array index, so the languages must be numbered 0 to 2. Passing
    // this as the parent makes Qt delete the sets together with this object.
    sets_[static_cast<std::size_t>(language)] = new TextSetObject(language, this);
  }
}

LocalizationObject* LocalizationObject::instance(QQmlEngine& engine) {
  // The module name, version and element name must match the QML registration exactly, since the
  // type is found by these strings at run time.
  const int typeId = qmlTypeId("Orvanta", 1, 0, "Localization");
  return engine.singletonInstance<LocalizationObject*>(typeId);
}

void LocalizationObject::setLanguage(AppLanguage language) {
  // Without this check, setting the same language again would make every dependent binding
  // evaluate anew.
  if (language == language_) return;
  // Stored before the signal goes out, because bindings call the getters while the signal is being
  // handled.
  language_ = language;
  emit languageChanged();
}

QString LocalizationObject::languageCode() const {
  const std::string_view code = orvanta::languageCode(language_);
  return QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size()));
}

void LocalizationObject::setLanguageCode(const QString& code) {
  const std::string text = code.toStdString();
  // The parser returns an empty optional for text it doesn't know; in that case no signal is sent
  // either.
  if (const auto language = tryParseAppLanguage(text)) {
    setLanguage(*language);
  } else {
    qWarning().noquote() << "l10n.unknown_language:" << code;
  }
}

QLocale LocalizationObject::locale() const { return QLocale(languageCode()); }

// Sets of the other languages stay alive, so a pointer fetched before a language change remains
// usable but keeps giving the earlier language.
TextSetObject* LocalizationObject::texts() const { return sets_[static_cast<std::size_t>(language_)]; }

}  // namespace orvanta
