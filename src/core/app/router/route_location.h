#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace orvanta {

// A router location: a path and its query parameters in the order given.
// Parsing never fails; text that is not a usable URI gives an empty path,
// which matches no route.
struct RouteLocation {
  QString path;  // percent-encoded
  QList<QPair<QString, QString>> query;

  static RouteLocation parse(const QString& text);

  // The first value of a query parameter, or a null QString when absent.
  QString queryValue(const QString& name) const;
  bool hasQuery(const QString& name) const;

  // Canonical text: the path, then "?" and the encoded query when there is one.
  QString toString() const;

  bool operator==(const RouteLocation&) const = default;
};

}  // namespace orvanta
