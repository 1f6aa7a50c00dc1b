#pragma once

#include <functional>
#include <vector>

#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "core/app/router/route_location.h"

namespace orvanta {

// What a page builder sees: the location with its query, the path
// parameters and the extra object passed with a push.
struct RouteState {
  RouteLocation location;
  QString locationText;
  QMap<QString, QString> pathParameters;
  QVariant extra;
};

struct RouteDefinition {
  // The route's own part of the pattern: "/settings" at the top, "new" or
  // ":id" for a child.
  QString pattern;
  // Name of the page the route builds; empty for a redirect-only route.
  QString page;
  // Location to redirect to instead of building a page.
  QString redirect;
  // Typed arguments handed to the page.
  std::function<QVariantMap(const RouteState&)> arguments;
  // Identity of the built page: a different key creates a new page.
  std::function<QString(const RouteState&)> pageKey;
  std::vector<RouteDefinition> children;
};

// The application's routes in matching order: the order decides between
// patterns that both match, and a child "new" is tried before ":id".
const std::vector<RouteDefinition>& appRouteTable();

// The eight prayer-time names in their fixed order; a name that is not one
// of them selects the first.
const QStringList& prayerTimeNames();

}  // namespace orvanta
