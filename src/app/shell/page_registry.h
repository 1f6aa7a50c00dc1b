#pragma once

#include <QString>
#include <QUrl>

namespace orvanta {

// Which QML page shows each page name of the route table. A page that is not
// listed is shown by the placeholder page, which carries the route's title.
namespace PageRegistry {

// The QML file of `page` inside the Orvanta module ("app/shell/…qml"), or an
// empty text when the page is not built yet.
QString fileOf(const QString& page);
// The URL of the page's component: its file, or the placeholder page.
QUrl componentUrl(const QString& page);
QUrl placeholderUrl();

}  // namespace PageRegistry
}  // namespace orvanta
