/*
 * Turns locations into pages through resolveLocation() and keeps the resulting stack, which QML
 * reads as a list of maps. A location that yields no pages leaves the stack as it was. navigate(),
 * pop() and popToRoot() alter the stack, emit stackChanged() and then settle the tickets in
 * awaited_, whereas openCrumb() settles them before it adds pages. A ticket is matched to its page
 * only by stack depth, so code that shortens or replaces the stack has to call settleClosed()
 * before the stack can grow again.
 */
#include "core/app/router/router.h"

namespace orvanta {

QVariantMap toVariant(const RouteMatch& match) {
  QVariantMap routeArguments;
  for (auto it = match.routeArguments.cbegin(); it != match.routeArguments.cend(); ++it) {
    routeArguments.insert(it.key(), it.value());
  }
  return QVariantMap{{QStringLiteral("page"), match.page},
                     {QStringLiteral("name"), match.name},
                     {QStringLiteral("pattern"), match.fullPattern},
                     {QStringLiteral("arguments"), match.arguments},
                     {QStringLiteral("routeArguments"), routeArguments},
                     {QStringLiteral("key"), match.pageKey},
                     {QStringLiteral("location"), match.location}};
}

Router::Router(const QString& initialLocation, QObject* parent) : QObject(parent) {
  stack_ = resolveLocation(initialLocation).pages;
}

QVariantList Router::pages() const {
  QVariantList list;
  for (const auto& match : stack_) list.append(toVariant(match));
  return list;
}

QString Router::currentLocation() const { return stack_.empty() ? QString() : stack_.back().location; }

void Router::navigate(const QString& location, const QVariant& extra) {
  auto resolution = resolveLocation(location, extra);
  if (resolution.pages.empty()) return;
  stack_ = std::move(resolution.pages);
  emit stackChanged();
  settleClosed(true);
}

void Router::push(const QString& location, const QVariant& extra) {
  auto resolution = resolveLocation(location, extra);
  if (resolution.pages.empty()) return;
  // Only the last resolved page is taken; the parent pages that the location also resolves to are
  // left out.
  stack_.push_back(std::move(resolution.pages.back()));
  emit stackChanged();
}

int Router::pushAwaitingClose(const QString& location) {
  const int ticket = ++nextTicket_;
  const std::size_t before = stack_.size();
  push(location);
  if (stack_.size() > before) {
    // The depth is taken after the push. With two pages before it the new page records 3, and a
    // pop back to 2 makes 3 > 2, which closes the ticket.
    awaited_.push_back({ticket, stack_.size()});
  } else {
    // Queued so that the signal arrives after this call has returned; emitted directly, it would
    // carry a ticket the caller does not know yet.
    QMetaObject::invokeMethod(this, [this, ticket] { emit pageClosed(ticket); }, Qt::QueuedConnection);
  }
  return ticket;
}

void Router::settleClosed(bool replaced) {
  // Tickets are collected and erased before any signal goes out, so a slot that calls back into
  // the router does not change awaited_ while it is being walked.
  std::vector<int> closed;
  std::erase_if(awaited_, [&](const Awaited& a) {
    if (!replaced && a.depth <= stack_.size()) return false;
    closed.push_back(a.ticket);
    return true;
  });
  for (int ticket : closed) emit pageClosed(ticket);
}

void Router::pushScreen(const QString& page, const QVariantMap& arguments) {
  if (page.isEmpty() || stack_.empty()) return;
  RouteMatch screen;
  screen.page = page;
  screen.arguments = arguments;
  // The serial makes the keys "screen-1", "screen-2" and so on, so the same page pushed twice gets
  // two identities.
  screen.pageKey = QStringLiteral("screen-%1").arg(++screenSerial_);
  screen.location = stack_.back().location;
  stack_.push_back(std::move(screen));
  emit stackChanged();
}

void Router::popToRoot() {
  if (stack_.size() <= 1) return;
  stack_.resize(1);
  emit stackChanged();
  settleClosed(false);
}

bool Router::pop() {
  if (stack_.size() <= 1) return false;
  stack_.pop_back();
  emit stackChanged();
  settleClosed(false);
  return true;
}

void Router::openCrumb(const QVariantList& parents, const QString& path) {
  QList<Crumb> crumbs;
  for (const auto& item : parents) {
    const auto map = item.toMap();
    crumbs.append({map.value(QStringLiteral("label")).toString(), map.value(QStringLiteral("path")).toString()});
  }
  openCrumb(crumbs, path);
}

void Router::openCrumb(const QList<Crumb>& parents, const QString& path) {
  QList<StackedRoute> stacked;
  for (const auto& match : stack_) stacked.append({match.name, match.routeArguments});
  const auto plan = planCrumbNavigation(stacked, parents, path);
  const bool changed = plan.pops > 0;
  // The size check keeps the first page even when the plan asks for more pops than there are pages
  // above it.
  for (int i = 0; i < plan.pops && stack_.size() > 1; ++i) stack_.pop_back();
  // Before any page is pushed in their place.
  settleClosed(false);
  switch (plan.then) {
    case CrumbNavigation::Then::Nothing:
      if (changed) emit stackChanged();
      return;
    case CrumbNavigation::Then::Navigate:
      navigate(plan.location);
      return;
    case CrumbNavigation::Then::Push:
      push(plan.location);
      return;
  }
}

}  // namespace orvanta
