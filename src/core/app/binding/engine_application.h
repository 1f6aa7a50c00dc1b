#pragma once

#include <QGuiApplication>

namespace orvanta {

// The application object of the engine. An exception that escapes an event
// handler goes to the platform error hook instead of tearing down the event
// loop.
class EngineApplication : public QGuiApplication {
 public:
  EngineApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace orvanta
