#include "support/qt_message_faults.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QtQuickTest>
#include <array>
#include <atomic>
#include <cstdio>
#include <memory>

namespace orvanta::testing {

namespace {

struct Noise {
  const char* pattern;  // a regular expression searched in the message
  const char* reason;
};

// Qt's own messages that say nothing about our code. Keep it short: anything
// our QML or C++ can cause is mended, not listed.
const std::array<Noise, 4> kQtNoise{{
    {R"(^QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to )",
     "ctest and CI start the tests outside a login session, which has no runtime folder; Qt then makes a "
     "private one"},
    {R"(^This plugin does not support propagateSizeHints\(\)$)",
     "the offscreen platform plugin says so for every window it shows; windows have no size hints there"},
    {R"(^QNetworkReplyImplPrivate::error: Internal problem, this method must only be called once\.$)",
     "Qt 6.4's HTTP reply says so when we cancel a request (a map page going away aborts its tile "
     "requests) after Qt's network thread has already queued that request's own failure (tests run without "
     "a network, so outside hosts are not found): the stale failure arrives at a reply that ended cancelled "
     "and is reported as a second error. Our abort finds the reply without an error, so nothing on our side "
     "can skip it; later Qt versions stay quiet when the first error was a cancellation. The request still "
     "ends once, cancelled"},
    {R"(^This plugin does not support raise\(\)$)",
     "the offscreen platform plugin has no window stack; a dialog or window raised there stays where it is"},
}};

const std::vector<QRegularExpression>& noisePatterns() {
  static const std::vector<QRegularExpression> patterns = [] {
    std::vector<QRegularExpression> list;
    for (const Noise& noise : kQtNoise) list.emplace_back(QString::fromUtf8(noise.pattern));
    return list;
  }();
  return patterns;
}

}  // namespace

bool isFaultMessage(QtMsgType type, const QString& message) {
  // The engine reports some faults of a QML file (a delegate it could not
  // make, an object destroyed while being made) as information, with the
  // file's address in front.
  static const QRegularExpression qmlDiagnostic(QStringLiteral(R"(^(qrc|file):\S*\.qml(:\d+)*: )"));
  const bool serious = type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg;
  if (!serious && !qmlDiagnostic.match(message).hasMatch()) return false;
  for (const QRegularExpression& noise : noisePatterns()) {
    if (noise.match(message).hasMatch()) return false;
  }
  return true;
}

namespace {

QString describe(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  const char* kind = type == QtCriticalMsg ? "critical" : type == QtWarningMsg ? "warning" : "info";
  QString line = QString::fromLatin1(kind) + QStringLiteral(": ") + message;
  if (context.file) line += QStringLiteral(" (%1:%2)").arg(QString::fromUtf8(context.file)).arg(context.line);
  return line;
}

bool onMainThread() {
  auto* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

// ---- collecting ------------------------------------------------------------

struct Collected {
  QMutex mutex;
  QStringList faults;
  QStringList expected;
  QtMessageHandler previous = nullptr;
  bool active = false;
};

Collected& collected() {
  static Collected instance;
  return instance;
}

void collectingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  Collected& c = collected();
  if (isFaultMessage(type, message)) {
    QMutexLocker lock(&c.mutex);
    if (!c.expected.removeOne(message)) c.faults.append(describe(type, context, message));
  }
  if (c.previous) c.previous(type, context, message);
}

}  // namespace

MessageFaults::MessageFaults() {
  Collected& c = collected();
  Q_ASSERT(!c.active);
  c.active = true;
  {
    QMutexLocker lock(&c.mutex);
    c.faults.clear();
    c.expected.clear();
  }
  c.previous = qInstallMessageHandler(collectingHandler);
}

MessageFaults::~MessageFaults() {
  Collected& c = collected();
  qInstallMessageHandler(c.previous);
  c.active = false;
}

void MessageFaults::expect(const QString& message) {
  Collected& c = collected();
  QMutexLocker lock(&c.mutex);
  c.expected.append(message);
}

QStringList MessageFaults::take() {
  Collected& c = collected();
  QMutexLocker lock(&c.mutex);
  QStringList out = std::exchange(c.faults, {});
  for (const QString& missing : std::exchange(c.expected, {})) {
    out.append(QStringLiteral("expected, never logged: ") + missing);
  }
  return out;
}

// ---- QtQuickTest -------------------------------------------------------------

namespace {

// Before the first file's engine, and again after the last file's teardown,
// messages go to the handler that was in place (Qt's default). From the
// first engine on, they go to QTest's own handler, which logs them, honours
// a test's ignoreWarning and fails the current test function on a pattern
// given to QTest::failOnWarning.
struct QuickRun {
  QtMessageHandler outer = nullptr;
  QtMessageHandler testLog = nullptr;
  std::atomic<bool> testing = false;
  QMutex mutex;
  QStringList unreported;  // faults that failed no test function
};

QuickRun& quickRun() {
  static QuickRun instance;
  return instance;
}

void quickHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  QuickRun& run = quickRun();
  const bool fault = isFaultMessage(type, message);
  if (run.testing && run.testLog) {
    const bool failsHere = fault && onMainThread();
    if (failsHere && type == QtWarningMsg) {
      // Given before QTest sees the message, so that the message itself fails
      // the function unless the test expected it with ignoreWarning.
      const QString exact = QRegularExpression::anchoredPattern(QRegularExpression::escape(message));
      QTest::failOnWarning(QRegularExpression(exact));
    }
    run.testLog(type, context, message);
    if (failsHere && type != QtWarningMsg) {
      // QTest fails only on warnings by itself.
      QTest::qFail(qPrintable(QStringLiteral("Received a fault message: ") + message),
                   context.file ? context.file : "", context.line);
    }
    if (!fault || failsHere) return;
  } else if (run.outer) {
    run.outer(type, context, message);
  }
  if (fault) {
    QMutexLocker lock(&run.mutex);
    run.unreported.append(describe(type, context, message));
  }
}

// Stands between QtQuickTest and a runner's own set-up object: makes QTest's
// log start (and its message handler go in) before the first file's test
// cases run, then puts the fault handler above it.
class QuickSetup : public QObject {
  Q_OBJECT

 public:
  explicit QuickSetup(QObject* inner) : inner_(inner) {}

 public slots:
  void applicationAvailable() {
    forward("applicationAvailable()",
            [this] { QMetaObject::invokeMethod(inner_, "applicationAvailable", Qt::DirectConnection); });
  }

  void qmlEngineAvailable(QQmlEngine* engine) {
    startTestLog(*engine);
    forward("qmlEngineAvailable(QQmlEngine*)", [this, engine] {
      QMetaObject::invokeMethod(inner_, "qmlEngineAvailable", Qt::DirectConnection, Q_ARG(QQmlEngine*, engine));
    });
  }

  void cleanupTestCase() {
    forward("cleanupTestCase()",
            [this] { QMetaObject::invokeMethod(inner_, "cleanupTestCase", Qt::DirectConnection); });
    // QTest's log ends right after this; later messages go to the outer handler.
    quickRun().testing = false;
  }

 private:
  template <typename Call>
  void forward(const char* signature, Call call) {
    if (inner_ && inner_->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature)) >= 0) call();
  }

  // QtQuickTest starts its log (and puts QTest's message handler in) when the
  // first test case runs, which may be while the first file is still being
  // made. A result object of this engine starts it now; later test cases
  // find it started.
  void startTestLog(QQmlEngine& engine) {
    if (started_) return;
    started_ = true;
    QQmlComponent component(&engine);
    component.setData("import QtTest\nTestResult {}\n", QUrl());
    std::unique_ptr<QObject> result(component.create());
    if (!result || !QMetaObject::invokeMethod(result.get(), "startLogging", Qt::DirectConnection)) {
      std::fprintf(stderr, "qt_message_faults: could not start QTest's log: %s\n", qPrintable(component.errorString()));
      std::abort();
    }
    QuickRun& run = quickRun();
    run.testLog = qInstallMessageHandler(quickHandler);
    run.testing = true;
  }

  QObject* inner_;
  bool started_ = false;
};

}  // namespace

int quickTestMain(int argc, char** argv, const char* name, const char* sourceDir, QObject* setup) {
  QuickRun& run = quickRun();
  run.outer = qInstallMessageHandler(quickHandler);
  QuickSetup proxy(setup);
  int status = quick_test_main_with_setup(argc, argv, name, sourceDir, &proxy);
  run.testing = false;
  QMutexLocker lock(&run.mutex);
  if (!run.unreported.isEmpty()) {
    std::fprintf(stderr, "FAIL: %lld warning(s) outside any test function or on another thread:\n",
                 static_cast<long long>(run.unreported.size()));
    for (const QString& line : run.unreported) std::fprintf(stderr, "  %s\n", qPrintable(line));
    if (status == 0) status = 1;
  }
  return status;
}

}  // namespace orvanta::testing

#include "qt_message_faults.moc"
