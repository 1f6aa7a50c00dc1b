#pragma once

#include <QList>
#include <QObject>
#include <QVariant>
#include <QVariantList>

#include "app/router/crumb_navigation.h"
#include "app/router/route_matcher.h"

namespace orvanta {

// The application's navigation stack over the route table. The QML shell
// shows `pages` on a StackView; every page keeps its route name and
// arguments so the breadcrumb row can find it again.
class Router : public QObject {
  Q_OBJECT
  Q_PROPERTY(QVariantList pages READ pages NOTIFY stackChanged)
  Q_PROPERTY(int depth READ depth NOTIFY stackChanged)
  Q_PROPERTY(QString currentLocation READ currentLocation NOTIFY stackChanged)

 public:
  explicit Router(const QString& initialLocation = QStringLiteral("/"), QObject* parent = nullptr);

  const std::vector<RouteMatch>& stack() const { return stack_; }
  QVariantList pages() const;
  int depth() const { return static_cast<int>(stack_.size()); }
  QString currentLocation() const;

  // Replaces the stack with the location's pages.
  Q_INVOKABLE void navigate(const QString& location);
  // Adds the location's page on top; `extra` reaches its page builder.
  Q_INVOKABLE void push(const QString& location, const QVariant& extra = {});
  // Removes the top page; the first page always stays.
  Q_INVOKABLE bool pop();
  Q_INVOKABLE bool canPop() const { return stack_.size() > 1; }
  // Runs a tapped breadcrumb: `parents` is a list of {label, path} maps.
  Q_INVOKABLE void openCrumb(const QVariantList& parents, const QString& path);
  void openCrumb(const QList<Crumb>& parents, const QString& path);

 signals:
  void stackChanged();

 private:
  std::vector<RouteMatch> stack_;
};

QVariantMap toVariant(const RouteMatch& match);

}  // namespace orvanta
