// Start-up: from starting the Orvanta process to its first rendered frame,
// offscreen. Each iteration starts a fresh process; the figure includes the
// process launch, library loading, the key-value store, the time-zone
// database, the QML engine and the first frame of the shell (the home page).
// A second benchmark measures the shell alone in process: a new QML engine
// over a new provider scope, the window with its routed home page and
// drawer, up to its first rendered frame.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include "app/root/root_application.h"
#include "app/root/shell_services.h"
#include "core/app/scope/app_scope.h"
#include "core/state/state.h"
#include "core/storage/shared_preferences_provider.h"

namespace {

void BM_ProcessStartToFirstFrame(benchmark::State& state) {
  QTemporaryDir home;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("XDG_DATA_HOME", home.filePath("data"));
  env.insert("XDG_CONFIG_HOME", home.filePath("config"));
  double reportedTotal = 0;
  for (auto _ : state) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(ORVANTA_PROGRAM_PATH, {"--quit-after-first-frame"});
    QByteArray out;
    while (!out.contains('\n')) {
      if (!process.waitForReadyRead(10000)) break;
      out += process.readAllStandardOutput();
    }
    const double seen = timer.nsecsElapsed() / 1e9;
    if (!out.startsWith("first frame after")) {
      state.SkipWithError("the program did not report its first frame");
      break;
    }
    state.SetIterationTime(seen);
    reportedTotal += out.mid(int(sizeof("first frame after"))).split(' ').value(0).toDouble();
    process.waitForFinished(10000);
  }
  state.counters["reported_ms"] = benchmark::Counter(reportedTotal, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ProcessStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ShellToFirstFrameInProcess(benchmark::State& state) {
  QTemporaryDir home;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    {
      auto store = orvanta::KeyValueStore::load(home.filePath("store.json"));
      orvanta::state::ProviderContainer scope({orvanta::sharedPreferencesProvider.overrideWithValue(store)});
      QQmlApplicationEngine engine;
      engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
      orvanta::AppScope::attach(engine, scope);
      orvanta::RootApplication root(scope, engine, orvanta::shellServices(scope));
      engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Orvanta/app/Main.qml")));
      auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
      if (!window) {
        state.SkipWithError("the shell's window could not be created");
        break;
      }
      root.start(QStringLiteral("/"));
      QEventLoop loop;
      QObject::connect(window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
      QTimer::singleShot(10000, &loop, &QEventLoop::quit);
      loop.exec();
      state.SetIterationTime(timer.nsecsElapsed() / 1e9);
      orvanta::AppScope::detach(engine);
    }
  }
}
BENCHMARK(BM_ShellToFirstFrameInProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
