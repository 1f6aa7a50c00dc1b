// Start-up: from starting the Orvanta process to its first rendered frame,
// offscreen. Each iteration starts a fresh process; the figure includes the
// process launch, library loading, the key-value store, the time-zone
// database, the QML engine and the first frame.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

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

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
