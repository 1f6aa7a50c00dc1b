/*
 * Connects a QML engine's warnings signal to the framework error hook, with one report for each
 * error in the batch.
 */
#include "core/app/binding/engine_error_routing.h"

#include <QList>
#include <QQmlEngine>
#include <QQmlError>

#include "core/diagnostics/error_hooks.h"

namespace orvanta {

void routeEngineErrors(QQmlEngine& engine) {
  engine.setOutputWarningsToStandardError(false);
  QObject::connect(&engine, &QQmlEngine::warnings, [](const QList<QQmlError>& errors) {
    for (const QQmlError& error : errors) {
      QString where = error.url().toString();
      if (error.line() > 0) where += QStringLiteral(":%1:%2").arg(error.line()).arg(error.column());
      ErrorHooks::reportFrameworkError({{QStringLiteral("QmlError"), error.description()}, where});
    }
  });
}

}  // namespace orvanta
