/*
 * Checks that failures from three places end in the right error hook: exceptions escaping event
 * handlers and detached tasks go to the platform hook, QML errors to the framework hook. The
 * fixture installs both hooks before each test and collects their reports in two lists. Each test
 * causes a failure, runs the event loop until it arrives, and compares the list.
 */
#include <gtest/gtest.h>

#include <QEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTimer>
#include <memory>
#include <stdexcept>
#include <vector>

#include <QCoroTimer>

#include "core/app/binding/engine_application.h"
#include "core/app/binding/engine_error_routing.h"
#include "core/diagnostics/detached_task.h"
#include "core/diagnostics/error_hooks.h"
#include "support/event_loop.h"

namespace orvanta {
namespace {

EngineApplication& application() {
  // These are static because Qt keeps references to argc and argv for as long as the application
  // object lives.
  static int argc = 1;
  static char name[] = "engine-error-hooks-test";
  static char* argv[] = {name, nullptr};
  static EngineApplication* app = [] {
    // Must be set before the application is constructed, since the platform plugin is chosen then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new EngineApplication(argc, argv);
  }();
  return *app;
}

using testing::processEventsUntil;

// An object whose event handler fails the way application code can.
class ThrowingObject : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) throw std::runtime_error("handler failed");
    return QObject::event(e);
  }
};

class EngineErrorHooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    application();
    ErrorHooks::reset();
    ErrorHooks::setPlatformHandler(makePlatformHandler([this](const ReportedError& error, const QString&) {
      uncaught.push_back(error);
      return true;
    }));
    ErrorHooks::setFrameworkHandler(
        makeFrameworkHandler([this](const FrameworkErrorReport& report) { framework.push_back(report); }));
  }
  // Both handlers capture this, so they have to be removed before the fixture is destroyed.
  void TearDown() override { ErrorHooks::reset(); }

  std::vector<ReportedError> uncaught;
  std::vector<FrameworkErrorReport> framework;
};

TEST_F(EngineErrorHooksTest, ExceptionEscapingAnEventHandlerReachesThePlatformHookAndTheLoopGoesOn) {
  ThrowingObject object;
  bool laterEventRan = false;
  QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
  // Queued behind the throwing event; if it runs, the loop has survived the exception.
  QTimer::singleShot(0, [&] { laterEventRan = true; });
  ASSERT_TRUE(processEventsUntil([&] { return laterEventRan; }));
  ASSERT_EQ(uncaught.size(), 1u);
  EXPECT_EQ(uncaught[0], (ReportedError{"std::runtime_error", "handler failed"}));
}

QCoro::Task<void> failAfterATurn(bool fail) {
  // Suspending first makes the failure come from the event loop and not from inside the
  // runDetached call.
  co_await QCoro::sleepFor(std::chrono::milliseconds(1));
  if (fail) throw std::logic_error("task failed");
}

TEST_F(EngineErrorHooksTest, DetachedTaskFailureReachesThePlatformHookOnce) {
  runDetached(failAfterATurn(true));
  runDetached(failAfterATurn(false));
  ASSERT_TRUE(uncaught.empty()) << "the task must not have ended before the loop ran";
  ASSERT_TRUE(processEventsUntil([&] { return !uncaught.empty(); }));
  // One more turn after the first report, so that a second report for the same failure would be
  // seen.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_EQ(uncaught.size(), 1u);
  EXPECT_EQ(uncaught[0], (ReportedError{"std::logic_error", "task failed"}));
}

TEST_F(EngineErrorHooksTest, QmlErrorsReachTheFrameworkHookWithTheirPlace) {
  QQmlEngine engine;
  routeEngineErrors(engine);
  QQmlComponent component(&engine);
  component.setData("import QtQuick\nItem {\n  width: missingThing.size\n}\n",
                    QUrl(QStringLiteral("file:///broken.qml")));
  std::unique_ptr<QObject> object(component.create());
  ASSERT_NE(object, nullptr) << component.errorString().toStdString();
  ASSERT_TRUE(processEventsUntil([&] { return !framework.empty(); }));
  EXPECT_EQ(framework[0].error.type, "QmlError");
  EXPECT_TRUE(framework[0].error.text.contains("missingThing")) << framework[0].error.text.toStdString();
  EXPECT_EQ(framework[0].stack, "file:///broken.qml:3:3");
  EXPECT_TRUE(uncaught.empty());
}

}  // namespace
}  // namespace orvanta
