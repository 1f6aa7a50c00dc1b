#pragma once
// A warning in a test's console is a fault of the test that logs it: a broken
// binding, a delegate that cannot be made or a model index out of range still
// lets a screen show, and a passing run must not hide one. Every warning and
// critical message counts (QML's, Qt's and our own), and so does a QML
// diagnostic that names a QML file (the engine logs some as information),
// except a short list of Qt's own noise that says nothing about our code
// (qt_message_faults.cpp, each entry with its reason). Other debug and info
// messages never count.
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QObject;

namespace orvanta::testing {

// Whether a message is a fault: a warning, critical or fatal message, or a
// QML diagnostic at any level, that is not Qt's allowed noise.
bool isFaultMessage(QtMsgType type, const QString& message);

// Collects the fault messages logged while it lives, from any thread, and
// passes every message on to the handler that was in place. One at a time.
class MessageFaults {
 public:
  MessageFaults();
  ~MessageFaults();
  MessageFaults(const MessageFaults&) = delete;
  MessageFaults& operator=(const MessageFaults&) = delete;

  // A message the test causes on purpose (exactly this text): once logged it
  // is not a fault; take() reports it when it never came.
  void expect(const QString& message);

  // The faults so far, and the expected messages that never came, emptying
  // both lists.
  QStringList take();
};

// quick_test_main_with_setup, with every fault message failing the test
// function that logs it (through QTest's own failOnWarning, so a test's
// ignoreWarning still takes precedence). A fault logged outside any test
// function (while a file's engine is made or torn down, or on another
// thread) is listed at the end and fails the run. Every QtQuickTest runner
// calls this instead of quick_test_main_with_setup (the build checks it).
// `setup` may be null; its applicationAvailable(), qmlEngineAvailable() and
// cleanupTestCase() slots are called as QtQuickTest calls them.
int quickTestMain(int argc, char** argv, const char* name, const char* sourceDir, QObject* setup);

}  // namespace orvanta::testing
