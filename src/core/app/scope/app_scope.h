#pragma once

#include "core/state/provider_container.h"

class QObject;
class QQmlEngine;

namespace orvanta {

// Links a QML engine to the provider scope of the run, so that C++ objects
// created by QML (singletons, view-models) can reach the providers.
//
//   AppScope::attach(engine, scope);              // before loading QML
//   auto* scope = AppScope::of(this);             // in a QML-created object
//   if (scope) scope->read(settingsControllerProvider.notifier()).setTheme(…);
//
// The scope must outlive the engine's QML objects, or be detached first.
namespace AppScope {

void attach(QQmlEngine& engine, state::ProviderContainer& scope);
void detach(QQmlEngine& engine);

// The scope of the object's engine; nullptr when the object has no engine or
// the engine has no scope (tests that attach none).
state::ProviderContainer* of(const QObject* qmlObject);
state::ProviderContainer* of(const QQmlEngine* engine);

}  // namespace AppScope
}  // namespace orvanta
