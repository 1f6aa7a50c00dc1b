#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "core/l10n/app_language.h"

namespace orvanta {

// Texts of the application shell (breadcrumb bar, drawer, placeholder pages)
// in the three languages, by key.
namespace ShellTexts {

// The text of `key`; an unknown key gives the key itself.
QString text(const QString& key, AppLanguage language);
// Every plain text of the language by key, for QML bindings
// (`AppShell.texts.home`).
QVariantMap all(AppLanguage language);

// The title of a routed page by its page name and typed arguments; an unknown
// page gives the product name.
QString pageTitle(const QString& page, const QVariantMap& arguments, AppLanguage language);
// The logical parents of a routed page as breadcrumbs ({label, path} maps).
QVariantList pageParents(const QString& page, const QVariantMap& arguments, AppLanguage language);

}  // namespace ShellTexts
}  // namespace orvanta
