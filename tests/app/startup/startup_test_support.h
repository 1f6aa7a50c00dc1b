#pragma once

#include <QCoreApplication>
#include <QGuiApplication>

#include "support/event_loop.h"

namespace orvanta::testing {

// A GUI application object (offscreen under ctest), made once per process.
inline void ensureApplication() {
  static int argc = 1;
  static char name[] = "startup-test";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
}

}  // namespace orvanta::testing
