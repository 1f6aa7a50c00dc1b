// Resident memory of the Linux program at 1024×760 under a virtual X display:
// the home page, and the Iran map from the fixture map server (tools/oracles)
// zoomed in three levels and panned for 1800 frames of 16 ms (about thirty
// seconds, row by row over about 140 tiles: more than the map keeps decoded).
// Every request stays on this machine: the backend is a closed local port
// and the street tiles come from the fixture's own server. Each case is one fresh process, with its own empty
// cache, that prints its own figures (the program's --pan-map option);
// they are reported as counters in MB: peak (VmHWM), resident (VmRSS) and
// the resident memory's anonymous and file-backed parts, and for the vector
// map its own account after the pan: tile images, the result cache and the
// tile stores, and its labels' glyph atlas and text images. The aim for the
// panned vector map with its labels is a peak of at most 185 MB on the
// software renderer.
//
// software=0 runs Qt Quick on OpenGL, which on a machine without a GPU is
// Mesa's software rasterizer: its compiled shaders, its LLVM library and its
// render threads count as this process's memory. software=1 runs Qt Quick's
// own software renderer. The aim for the map (under 150 MB) is read on the
// renderer the machine would really use; see the report of the figures.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <optional>

namespace {

constexpr int kPanFrames = 1800;

// The fixture map server, started once for all cases; empty when Node or
// the oracle packages are missing.
class FixtureServer {
 public:
  static FixtureServer& instance() {
    static FixtureServer server;
    return server;
  }
  QString fixtureFile() const { return ready_ ? dir_.filePath("map-fixture.json") : QString(); }

 private:
  FixtureServer() {
    const QString node = QStandardPaths::findExecutable("node");
    if (node.isEmpty()) return;
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(node, {QStringLiteral(ORVANTA_SOURCE_DIR "/tools/oracles/map_fixture_server.mjs"), "--out",
                          dir_.filePath("map-fixture.json"), "--seconds", "1800"});
    if (!process_.waitForStarted(10000)) return;
    for (int i = 0; i < 100 && !ready_; ++i) {
      QThread::msleep(100);
      ready_ = QFile(dir_.filePath("map-fixture.json")).size() > 0;
    }
  }
  ~FixtureServer() {
    process_.kill();
    process_.waitForFinished(5000);
  }

  QTemporaryDir dir_;
  QProcess process_;
  bool ready_ = false;
};

struct Figures {
  double peak = 0, resident = 0, anonymous = 0, file = 0;
  // The vector map's own account; none for other pages.
  std::optional<double> images, resultCache, stores;
  std::optional<double> glyphAtlas, textImages;
};

// Runs the program once; none when it did not report.
std::optional<Figures> measure(const QStringList& arguments, bool software, QString& error) {
  QTemporaryDir home;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", home.path());
  env.insert("XDG_CACHE_HOME", home.filePath("cache"));
  env.insert("XDG_DATA_HOME", home.filePath("data"));
  env.insert("XDG_CONFIG_HOME", home.filePath("config"));
  env.insert("XDG_RUNTIME_DIR", home.path());
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.remove("QT_QPA_PLATFORM");
  if (software) {
    env.insert("QT_QUICK_BACKEND", "software");
  } else {
    env.remove("QT_QUICK_BACKEND");
  }
  QProcess process;
  process.setProcessEnvironment(env);
  process.setProcessChannelMode(QProcess::SeparateChannels);
  QStringList all{"-a", "-s", "-screen 0 1280x1024x24", ORVANTA_PROGRAM_PATH};
  all << arguments;
  process.start("xvfb-run", all);
  if (!process.waitForFinished(180000)) {
    error = "the program did not finish within 3 minutes";
    process.kill();
    process.waitForFinished();
    return std::nullopt;
  }
  const QString out = QString::fromUtf8(process.readAllStandardOutput());
  static const QRegularExpression line(
      QStringLiteral(R"(memory: peak=(\d+) kB resident=(\d+) kB anonymous=(\d+) kB file=(\d+) kB)"));
  const auto match = line.match(out);
  if (!match.hasMatch()) {
    error = "no memory line; the program wrote: " + out.right(300) + QString::fromUtf8(process.readAllStandardError().right(300));
    return std::nullopt;
  }
  const auto mb = [&](int n) { return match.captured(n).toDouble() / 1024.0; };
  Figures figures{mb(1), mb(2), mb(3), mb(4)};
  static const QRegularExpression vector(
      QStringLiteral(R"(vector map: images=(\d+) kB result-cache=(\d+) kB \(budget \d+ kB\) stores=(\d+) kB)"));
  if (const auto found = vector.match(out); found.hasMatch()) {
    figures.images = found.captured(1).toDouble() / 1024.0;
    figures.resultCache = found.captured(2).toDouble() / 1024.0;
    figures.stores = found.captured(3).toDouble() / 1024.0;
  }
  static const QRegularExpression labels(QStringLiteral(R"(labels: glyph-atlas=(\d+) kB text-images=(\d+) kB)"));
  if (const auto found = labels.match(out); found.hasMatch()) {
    figures.glyphAtlas = found.captured(1).toDouble() / 1024.0;
    figures.textImages = found.captured(2).toDouble() / 1024.0;
  }
  return figures;
}

enum Page { home = 0, mapFixture = 1 };

void BM_ResidentMemory(benchmark::State& state) {
  const auto page = Page(state.range(0));
  const bool software = state.range(1) != 0;
  if (QStandardPaths::findExecutable("xvfb-run").isEmpty()) {
    state.SkipWithError("xvfb-run is not installed");
    return;
  }
  QStringList arguments{"--language", "en", "--size", "1024x760", "--backend", "http://127.0.0.1:9"};
  if (page == mapFixture) {
    arguments << "--open" << "/iran-map";
    const QString fixture = FixtureServer::instance().fixtureFile();
    if (fixture.isEmpty()) {
      state.SkipWithError("the fixture map server did not start (Node and tools/oracles packages)");
      return;
    }
    arguments << "--map-fixture" << fixture;
  }
  arguments << "--pan-map" << QString::number(page == home ? 0 : kPanFrames);
  Figures figures;
  for (auto _ : state) {
    QString error;
    const auto measured = measure(arguments, software, error);
    if (!measured) {
      state.SkipWithError(error.toStdString().c_str());
      return;
    }
    figures = *measured;
  }
  state.counters["peak_MB"] = figures.peak;
  state.counters["resident_MB"] = figures.resident;
  state.counters["anon_MB"] = figures.anonymous;
  state.counters["file_MB"] = figures.file;
  if (figures.resultCache) {
    state.counters["images_MB"] = *figures.images;
    state.counters["result_cache_MB"] = *figures.resultCache;
    state.counters["stores_MB"] = *figures.stores;
  }
  if (figures.glyphAtlas) {
    state.counters["glyph_atlas_MB"] = *figures.glyphAtlas;
    state.counters["text_images_MB"] = *figures.textImages;
  }
}
BENCHMARK(BM_ResidentMemory)
    ->ArgNames({"page", "software"})
    ->ArgsProduct({{home, mapFixture}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
