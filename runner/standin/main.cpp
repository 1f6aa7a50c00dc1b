// The Orvanta program on Linux: the app in process with a stand-in host.
//   --quit-after-first-frame   print the time from process start to the
//                              first rendered frame and quit (benchmarks)
// and the preview options of preview_options.h (language, theme, size, a
// route or the drawer to open, a screenshot to save).
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/app/binding/app_binding.h"
#include "core/app/binding/engine_application.h"
#include "core/app/router/router.h"
#include "app/shell/qml/app_shell_object.h"
#include "core/channels/in_process_messenger.h"
#include "features/map/presentation/map_view.h"
#include "main_windows.h"
#include "runner/standin/preview_options.h"
#include "runner/standin/process_clock.h"
#include "runner/standin/standin_host.h"
#include "runner/standin/startup_heap.h"
#include "tilevane/layer/label_box_outline.h"

namespace {

// A QML object by name anywhere below `item` in the visual tree (popups
// such as the drawer hang off the item that declares them).
QObject* findByName(QQuickItem* item, const QString& name) {
  if (auto* found = item->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return found;
  for (QQuickItem* child : item->childItems()) {
    if (auto* found = findByName(child, name)) return found;
  }
  return nullptr;
}

// Opens the popup named `name`. A name that is not there is
// said, not passed over: a preview (or a check run over one) would otherwise
// show less than was asked for without a word.
void openByName(QQuickWindow* window, const QString& name) {
  QObject* object = findByName(window->contentItem(), name);
  if (!object) {
    qWarning("preview: nothing named %s to open", qPrintable(name));
    return;
  }
  QMetaObject::invokeMethod(object, "open");
}

QQuickWindow* applicationWindow() {
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    if (auto* quick = qobject_cast<QQuickWindow*>(window)) return quick;
  }
  return nullptr;
}

// Saves the window's picture once it stops changing (or at the deadline) and
// quits with whether it could be saved.
void saveWhenStill(QQuickWindow* window, const QString& path, const QImage& previous, QDeadlineTimer deadline) {
  QTimer::singleShot(250, window, [window, path, previous, deadline] {
    const QImage image = window->grabWindow();
    if (!image.isNull() && image != previous && !deadline.hasExpired()) {
      saveWhenStill(window, path, image, deadline);
      return;
    }
    const bool saved = !image.isNull() && image.save(path);
    std::fprintf(saved ? stdout : stderr, saved ? "saved %s\n" : "could not save %s\n", qPrintable(path));
    QCoreApplication::exit(saved ? 0 : 1);
  });
}

// "memory: peak=… kB resident=… kB anonymous=… kB file=… kB" from the
// kernel's account of this process.
QString memoryLine() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return QStringLiteral("memory: unknown");
  QMap<QByteArray, QByteArray> values;
  for (const QByteArray& line : status.readAll().split('\n')) {
    const int colon = line.indexOf(':');
    if (colon > 0) values.insert(line.left(colon), line.mid(colon + 1).trimmed().split(' ').value(0));
  }
  return QStringLiteral("memory: peak=%1 kB resident=%2 kB anonymous=%3 kB file=%4 kB")
      .arg(QString::fromLatin1(values.value("VmHWM")), QString::fromLatin1(values.value("VmRSS")),
           QString::fromLatin1(values.value("RssAnon")), QString::fromLatin1(values.value("RssFile")));
}

// Whether the vector map still loads or draws tiles.
bool vectorMapBusy(const orvanta::VectorTileLayer& layer) {
  const auto& state = layer.state();
  if (!state.renderer().queue().isEmpty()) return true;
  for (const auto& [key, tile] : state.currentTiles()) {
    if (tile->state() == tilevane::TileState::loading) return true;
  }
  return false;
}

// The pan of frame `frame` of a sweep over a 2400 by 1620 px area: rows of
// 200 frames of 12 px, alternately to the right and to the left, 180 px
// apart, down to the last row and back up.
QPointF sweepStep(int frame) {
  constexpr int kRowFrames = 200, kTurnFrames = 15, kRows = 10;
  constexpr double kStep = 12;
  const int leg = frame / (kRowFrames + kTurnFrames);
  if (frame % (kRowFrames + kTurnFrames) < kRowFrames) return {leg % 2 == 0 ? kStep : -kStep, 0};
  return {0, (leg / (kRows - 1)) % 2 == 0 ? kStep : -kStep};
}

// Times per frame of a layer that renders its own tiles (the render pump's,
// or the pump's and the paint's together): how many frames, their median,
// 95th percentile and longest.
void printFrameTimes(const char* what, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  const auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * ms.size()))]; };
  std::printf("%s: %zu frames, p50 %.2f ms, p95 %.2f ms, max %.2f ms\n", what, ms.size(), at(0.5), at(0.95),
              ms.back());
}

// Benchmarks of memory: waits until the page's map has its tiles, zooms it in
// three levels (to the streets' scale of the Iran map's tiles) and moves to
// the corner of the sweep, pans it `frames` frames of 16 ms along
// sweepStep(), waits for the last tiles, prints memoryLine() and quits. A
// page without a map is only given time to settle.
void panMapAndReportMemory(QQuickWindow* window, int frames) {
  struct Run {
    QQuickWindow* window;
    int frames;
    int done = 0;
    QElapsedTimer clock;
    QTimer timer;
    enum class Phase { settling, placing, panning, finishing } phase = Phase::settling;
    qint64 phaseStart = 0;
    void enter(Phase next) {
      phase = next;
      phaseStart = clock.elapsed();
    }
  };
  auto run = std::make_shared<Run>();
  run->window = window;
  run->frames = frames;
  run->clock.start();
  const auto view = [run]() -> orvanta::MapView* {
    return qobject_cast<orvanta::MapView*>(findByName(run->window->contentItem(), QStringLiteral("mapView")));
  };
  // Settled: at least `least` ms in the phase and no tile on its way (or
  // no map), or at most 20 s.
  const auto settled = [run, view](qint64 least) {
    const qint64 inPhase = run->clock.elapsed() - run->phaseStart;
    if (inPhase < least) return false;
    orvanta::MapView* map = view();
    const bool waiting =
        map && map->isVisible() &&
        (map->vectorLayer() ? vectorMapBusy(*map->vectorLayer())
                            : (!map->tileLayer() || map->tileLayer()->pendingCount() > 0));
    return !waiting || inPhase > 20000;
  };
  run->timer.setInterval(16);
  QObject::connect(&run->timer, &QTimer::timeout, window, [run, view, settled] {
    orvanta::MapView* map = view();
    switch (run->phase) {
      case Run::Phase::settling:
        if (!settled(3000)) return;
        if (map && run->frames > 0) {
          map->zoomAbout(3, map->width() / 2, map->height() / 2);
          map->panBy(-1200, -810);
        }
        run->enter(Run::Phase::placing);
        return;
      case Run::Phase::placing:
        if (!settled(500)) return;
        run->enter(Run::Phase::panning);
        [[fallthrough]];
      case Run::Phase::panning:
        if (run->done < run->frames) {
          const QPointF step = sweepStep(run->done++);
          if (map) map->panBy(step.x(), step.y());
          return;
        }
        run->enter(Run::Phase::finishing);
        return;
      case Run::Phase::finishing:
        if (!settled(1000)) return;
        run->timer.stop();
        if (map && map->tileLayer()) {
          std::printf("map: %zu tiles kept, %lld kB decoded\n", map->tileLayer()->keptCount(),
                      static_cast<long long>(map->tileLayer()->keptBytes() / 1024));
          printFrameTimes("map pump", map->tileLayer()->pumpTimesMs());
        }
        if (map && map->vectorLayer()) {
          orvanta::VectorTileLayer& layer = *map->vectorLayer();
          auto& state = layer.state();
          const auto cache = state.resultCache();
          std::int64_t storeBytes = 0;
          for (const auto& [id, store] : state.vectorStores()) storeBytes += store->memoryCache().totalCost();
          std::printf("vector map: images=%lld kB result-cache=%lld kB (budget %lld kB) stores=%lld kB\n",
                      static_cast<long long>(state.imageBytes() / 1024),
                      static_cast<long long>(cache ? cache->totalCost() / 1024 : 0),
                      static_cast<long long>(state.rasterCacheBytes() / 1024),
                      static_cast<long long>(storeBytes / 1024));
          std::printf("labels: glyph-atlas=%lld kB text-images=%lld kB\n",
                      static_cast<long long>(state.labelPainter().glyphAtlasBytes() / 1024),
                      static_cast<long long>(state.labelPainter().textImageBytes() / 1024));
          printFrameTimes("map pump", layer.pumpTimesMs());
          printFrameTimes("map frame (pump and paint)", layer.frameTimesMs());
        }
        std::printf("%s frames=%d after %.1f s\n", qPrintable(memoryLine()), run->done, run->clock.elapsed() / 1000.0);
        std::fflush(stdout);
        QCoreApplication::exit(0);
        return;
    }
  });
  run->timer.start();
  // The run lives as long as the window.
  QObject::connect(window, &QObject::destroyed, [run] { run->timer.stop(); });
}

// Once the first frame is on screen: open what was asked for, then save the
// screenshot (after the page and drawer animations) and quit.
void runPreview(const orvanta::runner::PreviewOptions& options, orvanta::runner::StandinHost& host) {
  QQuickWindow* window = applicationWindow();
  QQmlEngine* engine = window ? qmlEngine(window) : nullptr;
  if (!engine) return;
  if (!options.location.isEmpty()) {
    orvanta::AppShellObject::instance(*engine)->router().push(options.location);
  }
  if (options.openDrawer) {
    QTimer::singleShot(100, window, [window] {
      openByName(window, QStringLiteral("homeDrawer"));
    });
  }
  if (options.showContact) {
    QTimer::singleShot(100, window, [window] {
      openByName(window, QStringLiteral("contactDialog"));
    });
  }
  if (options.testAdhan) {
    // What the player would sound at dhuhr in Tehran, in the preview's language.
    const QString language = options.language;
    const std::string title = language == QLatin1String("en")   ? "Dhuhr adhan"
                              : language == QLatin1String("ar") ? "أذان الظهر"
                                                                : "اذان ظهر";
    const std::string body = language == QLatin1String("en")   ? "Tehran · 12:05"
                             : language == QLatin1String("ar") ? "طهران · ١٢:٠٥"
                                                               : "تهران · ۱۲:۰۵";
    host.adhanPlayer().playTest({"raw:adhan_falnor_miras"}, title, body, 0.8, false);
  }
  if (!options.popup.isEmpty()) {
    QTimer::singleShot(300, window, [window, name = options.popup] {
      openByName(window, name);
    });
  }
  if (!options.occasions.isEmpty()) {
    orvanta::AppShellObject::instance(*engine)->router().pushScreen(QStringLiteral("MonthOccasionsScreen"));
    QTimer::singleShot(500, window, [window, what = options.occasions] {
      QObject* screen = findByName(window->contentItem(), QStringLiteral("monthOccasionsScreen"));
      if (!screen) {
        qWarning("preview: nothing named monthOccasionsScreen to show");
        return;
      }
      QMetaObject::invokeMethod(screen, "showPreview", Q_ARG(QVariant, what.section(QLatin1Char(':'), 0, 0)),
                                Q_ARG(QVariant, what.section(QLatin1Char(':'), 1)));
    });
  }
  if (options.panMapFrames >= 0) return panMapAndReportMemory(window, options.panMapFrames);
  if (options.screenshotPath.isEmpty()) return;
  // A map page waits for its tiles as well. On a busy machine a page may still
  // be sliding in after that: the picture is taken once two frames a moment
  // apart are the same, or after at most 20 s.
  const int settleMs = options.mapFixturePath.isEmpty() ? 1200 : 5000;
  QTimer::singleShot(settleMs, window, [window, path = options.screenshotPath] {
    saveWhenStill(window, path, window->grabWindow(), QDeadlineTimer(20000));
  });
}

}  // namespace

int main(int argc, char** argv) {
  orvanta::runner::reserveStartupHeap();
  orvanta::EngineApplication application(argc, argv);
  const auto preview = orvanta::runner::PreviewOptions::parse(QCoreApplication::arguments());
  if (!preview.error.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(preview.error));
    return 2;
  }
  tilevane::LabelBoxOutline::setEnabled(preview.labelBoxes);
  orvanta::RunOptions runOptions;
  runOptions.windowSize = preview.windowSize;
  runOptions.mapFixturePath = preview.mapFixturePath;
  runOptions.startAt = preview.now;
  QTemporaryDir previewDir;
  runOptions.backendUrl = preview.backend;
  if (preview.usesTemporaryStore()) {
    runOptions.storePath = orvanta::runner::writePreviewStore(preview, previewDir);
    if (runOptions.storePath.isEmpty()) {
      std::fprintf(stderr, "could not prepare the preview settings\n");
      return 1;
    }
  }

  orvanta::channels::InProcessLink link;
  orvanta::runner::StandinHost host(link.hostSide(), ORVANTA_VERSION_NAME, ORVANTA_VERSION_CODE);

  const bool quitAfterFirstFrame = QCoreApplication::arguments().contains(QStringLiteral("--quit-after-first-frame"));
  // Runs on the first turn of the event loop, once the binding exists.
  QTimer::singleShot(0, [quitAfterFirstFrame, preview, &host] {
    auto& frame = orvanta::AppBinding::instance().firstFrame();
    auto onFirstFrame = [quitAfterFirstFrame, preview, &host] {
      orvanta::runner::endStartupHeap();
      if (quitAfterFirstFrame) {
        std::printf("first frame after %.1f ms\n", orvanta::runner::millisecondsSinceProcessStart());
        std::fflush(stdout);
        QCoreApplication::quit();
        return;
      }
      runPreview(preview, host);
    };
    if (frame.isDone()) return onFirstFrame();
    QObject::connect(&frame, &orvanta::FirstFrameSignal::firstFrameRendered, onFirstFrame);
  });
  return orvanta::runApplication(link.appSide(), runOptions);
}
