#pragma once

class QQmlEngine;

namespace orvanta {

// Sends the engine's warnings and errors (a failed binding, a script
// exception, a component that did not load) to the framework error hook, as
// "QmlError" with "url:line:column", instead of the console.
void routeEngineErrors(QQmlEngine& engine);

}  // namespace orvanta
