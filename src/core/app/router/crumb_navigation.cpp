/*
 * Walks the stack from the top down, rebuilding each page's location and counting the pages above
 * the crumb's page.
 */
#include "core/app/router/crumb_navigation.h"

#include "core/app/router/route_matcher.h"

namespace orvanta {

CrumbNavigation planCrumbNavigation(const QList<StackedRoute>& stack, const QList<Crumb>& parents,
                                    const QString& path) {
  QStringList earlier;
  for (const auto& crumb : parents) {
    if (crumb.path == path) break;
    earlier.append(crumb.path);
  }

  const QString home = QStringLiteral("/");
  CrumbNavigation plan;
  bool found = false;
  for (qsizetype i = stack.size() - 1; i >= 0; --i) {
    const auto& route = stack[i];
    const QString location = route.name.isEmpty() ? QString() : locationFromRoute(route.name, route.arguments);
    if (location == path) {
      found = true;
      break;
    }
    // The bottom page is never counted, so a plan cannot empty the stack.
    if (i == 0) break;
    // An earlier crumb's page stays. With "/", "/settings", "/inbox" stacked and "/settings/map"
    // tapped under "/" and "/settings", one page is popped and the map pushed.
    if (path != home && earlier.contains(location)) break;
    ++plan.pops;
  }
  if (found) return plan;
  plan.then = path == home ? CrumbNavigation::Then::Navigate : CrumbNavigation::Then::Push;
  plan.location = path;
  return plan;
}

}  // namespace orvanta
