#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace orvanta {

// A page on the navigation stack as the breadcrumb row sees it: the route's
// name (its pattern, or its own part for a child route) and its path and
// query parameters as text.
struct StackedRoute {
  QString name;
  QMap<QString, QString> arguments;
};

struct Crumb {
  QString label;
  QString path;
  bool operator==(const Crumb&) const = default;
};

struct CrumbNavigation {
  enum class Then { Nothing, Navigate, Push };
  int pops = 0;        // pages to pop from the top first
  Then then = Then::Nothing;
  QString location;    // for Navigate and Push
  bool operator==(const CrumbNavigation&) const = default;
};

// What tapping the crumb `path` does on `stack` (bottom first): pop back to
// the crumb's page when it is on the stack, never past an earlier crumb's
// page; otherwise open it (home replaces the stack, others are pushed).
CrumbNavigation planCrumbNavigation(const QList<StackedRoute>& stack, const QList<Crumb>& parents,
                                    const QString& path);

}  // namespace orvanta
