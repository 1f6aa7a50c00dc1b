#pragma once

#include <QString>

namespace orvanta {

// The first location for the route name the platform started the app with
// (launches from home widgets and notifications carry one; a plain start
// gives "/").
QString initialLocationFor(const QString& platformRoute);

}  // namespace orvanta
