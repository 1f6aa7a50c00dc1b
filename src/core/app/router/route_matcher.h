#pragma once

#include <optional>
#include <vector>

#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "core/app/router/route_table.h"

namespace orvanta {

// One page of a matched location. `name` is the route's own part of the
// pattern and `routeArguments` its path and query parameters as text: a
// navigation bar rebuilds the page's location from these two.
struct RouteMatch {
  QString name;
  QString fullPattern;
  QString page;
  QVariantMap arguments;
  QMap<QString, QString> routeArguments;
  QString pageKey;
  QString location;

  bool operator==(const RouteMatch&) const = default;
};

struct RouteResolution {
  // The location after redirects and the unknown-location fallback.
  QString location;
  // The pages of the location, outermost first (a child route brings its
  // parent's page before its own).
  std::vector<RouteMatch> pages;
  bool redirected = false;
  bool unknown = false;
};

// Resolves a location against a route table. Unknown locations fall back to
// "/"; redirects are followed (a redirect loop also falls back to "/").
RouteResolution resolveLocation(const QString& location, const QVariant& extra = {},
                                const std::vector<RouteDefinition>& table = appRouteTable());

// Rebuilds the location of a page from its route name and arguments: each
// ":name" segment is replaced by the argument of that name when there is one.
QString locationFromRoute(const QString& name, const QMap<QString, QString>& arguments);

}  // namespace orvanta
