#pragma once

#include <QList>
#include <QObject>
#include <QVariant>
#include <QVariantList>

#include "core/app/router/crumb_navigation.h"
#include "core/app/router/route_matcher.h"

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

  // Replaces the stack with the location's pages; `extra` reaches the page
  // builder of the last one.
  Q_INVOKABLE void navigate(const QString& location, const QVariant& extra = {});
  // Adds the location's page on top; `extra` reaches its page builder.
  Q_INVOKABLE void push(const QString& location, const QVariant& extra = {});
  // push() that reports back: returns a ticket that pageClosed() carries once
  // the pushed page has left the stack (popped, or the stack replaced). A
  // location without a page is reported closed at once.
  Q_INVOKABLE int pushAwaitingClose(const QString& location);
  // Adds a full-screen page that has no location of its own (the occasions
  // screen): the location stays that of the page below, and no breadcrumb
  // leads to it. `page` is a page name of the page registry.
  Q_INVOKABLE void pushScreen(const QString& page, const QVariantMap& arguments = {});
  // Removes the top page; the first page always stays.
  Q_INVOKABLE bool pop();
  // Removes every page above the first one.
  Q_INVOKABLE void popToRoot();
  Q_INVOKABLE bool canPop() const { return stack_.size() > 1; }
  // Runs a tapped breadcrumb: `parents` is a list of {label, path} maps.
  Q_INVOKABLE void openCrumb(const QVariantList& parents, const QString& path);
  void openCrumb(const QList<Crumb>& parents, const QString& path);

 signals:
  void stackChanged();
  void pageClosed(int ticket);

 private:
  // Reports the awaited pages that are no longer on the stack (all of them
  // when the stack was replaced).
  void settleClosed(bool replaced);

  std::vector<RouteMatch> stack_;
  struct Awaited {
    int ticket;
    std::size_t depth;  // the stack's size with the page on top
  };
  std::vector<Awaited> awaited_;
  int nextTicket_ = 0;
  // Tells pushed screens apart, so the navigator never mistakes a new one for
  // one it already shows.
  int screenSerial_ = 0;
};

QVariantMap toVariant(const RouteMatch& match);

}  // namespace orvanta
