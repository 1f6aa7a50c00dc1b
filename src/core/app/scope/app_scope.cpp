/*
 * Stores the scope's address in a dynamic property of the engine, where of() finds it again from
 * the engine or an object it created. Only a bare pointer is kept, so nothing here extends the
 * scope's life.
 */
#include "core/app/scope/app_scope.h"

#include <QPointer>
#include <QQmlEngine>
#include <QVariant>

namespace orvanta::AppScope {
namespace {

constexpr char kProperty[] = "_orvantaProviderScope";

}  // namespace

void attach(QQmlEngine& engine, state::ProviderContainer& scope) {
  engine.setProperty(kProperty, QVariant::fromValue(static_cast<void*>(&scope)));
}

// Setting an invalid QVariant removes a dynamic property, so of() then returns nullptr.
void detach(QQmlEngine& engine) { engine.setProperty(kProperty, QVariant()); }

state::ProviderContainer* of(const QQmlEngine* engine) {
  if (!engine) return nullptr;
  return static_cast<state::ProviderContainer*>(engine->property(kProperty).value<void*>());
}

state::ProviderContainer* of(const QObject* qmlObject) {
  if (!qmlObject) return nullptr;
  if (auto* engine = qobject_cast<const QQmlEngine*>(qmlObject)) return of(engine);
  return of(qmlEngine(qmlObject));
}

}  // namespace orvanta::AppScope
