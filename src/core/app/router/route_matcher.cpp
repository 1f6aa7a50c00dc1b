/*
 * Turns location text into the pages to show. resolveLocation parses the text, matchChain searches
 * the route tree depth first, and matchPrefix tests one pattern at a time; each route on the
 * matched chain then becomes one RouteMatch. A redirect or an unknown location starts another
 * round with new text and a fresh chain. locationFromRoute goes the other way, from a route's name
 * and arguments back to text.
 */
#include "core/app/router/route_matcher.h"

#include <QUrl>

namespace orvanta {
namespace {

// Empty parts are dropped, so "/" has no segments and a trailing slash makes no difference.
QStringList segmentsOf(const QString& path) { return path.split(QLatin1Char('/'), Qt::SkipEmptyParts); }

// Matches `pattern` against the start of `segments`; returns how many
// segments it took, or nothing.
std::optional<qsizetype> matchPrefix(const QString& pattern, const QStringList& segments, qsizetype from,
                                     QMap<QString, QString>& parameters) {
  const QStringList parts = segmentsOf(pattern);
  // Keeps segments[from + i] below in range.
  if (from + parts.size() > segments.size()) return std::nullopt;
  QMap<QString, QString> found;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QString& part = parts[i];
    const QString& segment = segments[from + i];
    if (part.startsWith(QLatin1Char(':'))) {
      found.insert(part.mid(1), QUrl::fromPercentEncoding(segment.toUtf8()));
    } else if (part != segment) {
      return std::nullopt;
    }
  }
  // Written only after the whole pattern has matched, so a failed attempt leaves the caller's map
  // as it was.
  parameters.insert(found);
  return parts.size();
}

struct ChainEntry {
  const RouteDefinition* route;
  QString fullPattern;
};

bool matchChain(const std::vector<RouteDefinition>& routes, const QStringList& segments, qsizetype from,
                const QString& parentPattern, std::vector<ChainEntry>& chain, QMap<QString, QString>& parameters) {
  for (const auto& route : routes) {
    // Each sibling starts from the parent's parameters in its own copy, so a failed branch leaves
    // nothing behind.
    QMap<QString, QString> local = parameters;
    const auto taken = matchPrefix(route.pattern, segments, from, local);
    if (!taken) continue;
    const QString full = parentPattern.isEmpty()
                             ? route.pattern
                             : (parentPattern.endsWith(QLatin1Char('/')) ? parentPattern : parentPattern + QLatin1Char('/')) +
                                   route.pattern;
    const qsizetype next = from + *taken;
    chain.push_back({&route, full});
    // A match must use up the whole path. "/" takes no segments and so fits the start of any path,
    // but for "/settings" next is 0 of 1, and with no children it is popped again.
    if (next == segments.size()) {
      parameters = local;
      return true;
    }
    if (matchChain(route.children, segments, next, full, chain, local)) {
      parameters = local;
      return true;
    }
    chain.pop_back();
  }
  return false;
}

}  // namespace

RouteResolution resolveLocation(const QString& text, const QVariant& extra,
                                const std::vector<RouteDefinition>& table) {
  RouteResolution resolution;
  QString current = text;
  // The limit ends redirect loops. "/weather" needs two rounds: one to redirect, one to match
  // "/?tab=weather".
  for (int hop = 0; hop < 8; ++hop) {
    const RouteLocation location = RouteLocation::parse(current);
    std::vector<ChainEntry> chain;
    QMap<QString, QString> parameters;
    const bool matched = !location.path.isEmpty() &&
                         matchChain(table, segmentsOf(location.path), 0, QString(), chain, parameters);
    if (!matched) {
      if (current == QLatin1String("/")) break;  // a table without "/" cannot resolve anything
      resolution.unknown = true;
      current = QStringLiteral("/");
      continue;
    }
    const RouteDefinition& leaf = *chain.back().route;
    if (!leaf.redirect.isEmpty()) {
      resolution.redirected = true;
      current = leaf.redirect;
      continue;
    }
    RouteState state{location, current, parameters, extra};
    QMap<QString, QString> routeArguments = parameters;
    for (const auto& [name, value] : location.query) {
      // A path parameter wins over a query parameter of the same name, and the first of repeated
      // query values wins, as in queryValue.
      if (!routeArguments.contains(name)) routeArguments.insert(name, value);
    }
    for (const auto& entry : chain) {
      RouteMatch match;
      match.name = entry.route->pattern;
      match.fullPattern = entry.fullPattern;
      match.page = entry.route->page;
      match.arguments = entry.route->arguments ? entry.route->arguments(state) : QVariantMap{};
      match.routeArguments = routeArguments;
      // Without its own key function a page is keyed by pattern, so "/reminders/1" and
      // "/reminders/2" both give "/reminders/:id".
      match.pageKey = entry.route->pageKey ? entry.route->pageKey(state) : entry.fullPattern;
      match.location = current;
      resolution.pages.push_back(std::move(match));
    }
    resolution.location = current;
    return resolution;
  }
  // Reached when the rounds run out or "/" itself does not match; the page list is empty here.
  resolution.unknown = true;
  resolution.location = QStringLiteral("/");
  return resolution;
}

QString locationFromRoute(const QString& name, const QMap<QString, QString>& arguments) {
  // Empty parts are kept, unlike in segmentsOf, so the leading "/" survives the join. A parameter
  // without an argument stays as ":name".
  QStringList parts = name.split(QLatin1Char('/'));
  for (auto& part : parts) {
    if (part.startsWith(QLatin1Char(':'))) {
      const QString key = part.mid(1);
      if (arguments.contains(key)) part = arguments.value(key);
    }
  }
  return parts.join(QLatin1Char('/'));
}

}  // namespace orvanta
