// The widget gallery's twelve previews: deriving every card's values from a
// real snapshot (sample weather included), and drawing all twelve cards from
// scratch to a rendered frame, offscreen. Aim: the twelve drawn under 100 ms.
// The engine, the window and the compiled card type exist before the timing,
// as in the app, which pays for them once. The counters split each frame:
// making the cards (`create_ms`), their paint nodes and pictures
// (`sync_ms`) and drawing the frame (`render_ms`).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>
#include <nlohmann/json.hpp>

#include "core/calendar/calendar_converter.h"
#include "core/calendar/iso_dates.h"
#include "core/time/time_zones.h"
#include "features/home_widgets/application/widget_snapshot.h"
#include "features/home_widgets/domain/persistent_notification_settings.h"
#include "features/home_widgets/presentation/home_widget_preview_model.h"

namespace {

using namespace orvanta;
using namespace std::chrono;

// A fixed moment, so that runs are comparable. It falls on the same date that `sampleSnapshot`
// gives as today; change the two together.
const Instant kNow = Instant(IsoDates::of(2025, 3, 10)) + hours(9);

std::shared_ptr<const nlohmann::ordered_json> sampleSnapshot() {
  WidgetSnapshotInputs in;
  in.now = kNow;
  in.today = IsoDates::of(2025, 3, 10);
  in.language = AppLanguage::persian;
  const WidgetSnapshotBuilder builder(std::move(in));
  return std::make_shared<const nlohmann::ordered_json>(builder.build(std::nullopt, PersistentNotificationSettings{}));
}

// Models and gallery kinds are paired by index, so there must be no more models than entries in
// `kGalleryKindOrder`. Both benchmarks meet this by creating one model per entry.
void showAll(const std::vector<std::unique_ptr<HomeWidgetPreviewModel>>& models,
             const std::shared_ptr<const nlohmann::ordered_json>& snapshot, const CalendarConverter& converter) {
  for (std::size_t i = 0; i < models.size(); ++i) {
    models[i]->show(HomeWidgetConfig::defaultsFor(kGalleryKindOrder[i]), snapshot, AppLanguage::persian, kNow,
                    CalendarSystem::persian, converter);
  }
}

void BM_WidgetPreviewValues(benchmark::State& state) {
  const auto snapshot = sampleSnapshot();
  const CalendarConverter converter;
  std::vector<std::unique_ptr<HomeWidgetPreviewModel>> models;
  for (std::size_t i = 0; i < kGalleryKindOrder.size(); ++i) models.push_back(std::make_unique<HomeWidgetPreviewModel>());
  for (auto _ : state) showAll(models, snapshot, converter);
}
BENCHMARK(BM_WidgetPreviewValues)->Unit(benchmark::kMillisecond);

// The Repeater follows the window's `models` property, so setting it from C++ creates or removes
// the cards. Two cards and the gap fill a row exactly: 492 + 16 + 492 = 1000.
constexpr const char* kGalleryQml = R"(
import QtQuick
import QtQuick.Window
import Orvanta
Window {
    width: 1024; height: 2400; visible: true
    property var models: []
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    Flow {
        width: 1000; spacing: 16
        Repeater { model: models; HomeWidgetPreview { width: 492; preview: modelData } }
    }
}
)";

void BM_GalleryPreviewsToFrame(benchmark::State& state) {
  const auto snapshot = sampleSnapshot();
  const CalendarConverter converter;
  std::vector<std::unique_ptr<HomeWidgetPreviewModel>> models;
  for (std::size_t i = 0; i < kGalleryKindOrder.size(); ++i) models.push_back(std::make_unique<HomeWidgetPreviewModel>());
  QVariantList list;
  // The list holds bare pointers, and `models` keeps ownership. The engine and the window are
  // declared later and so destroyed first, which means no card outlives the model it shows.
  for (const auto& model : models) list.push_back(QVariant::fromValue<QObject*>(model.get()));

  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  QQmlComponent component(&engine);
  component.setData(kGalleryQml, QUrl());
  std::unique_ptr<QObject> root(component.create());
  auto* window = qobject_cast<QQuickWindow*>(root.get());
  // A QML error or a root that is not a window leaves this null. The benchmark is then skipped
  // with the component's message, since everything below uses the window.
  if (!window) {
    state.SkipWithError(qPrintable(component.errorString()));
    return;
  }
  // Asks for a redraw and runs a local event loop until the frame has been swapped. The timer ends
  // the wait after ten seconds, so a frame that never comes cannot hang the run.
  const auto frame = [&] {
    QEventLoop loop;
    QObject::connect(window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    window->requestUpdate();
    loop.exec();
  };
  // A first frame with no cards, so that the window's one-time setup is not charged to the first
  // iteration.
  frame();

  QElapsedTimer clock;
  bool timing = false;
  qint64 mark = 0;
  double createMs = 0;
  double syncMs = 0;
  double renderMs = 0;
  // Adds the time since the last mark to `phase` and moves the mark, so consecutive laps neither
  // overlap nor leave gaps. With the mark at 2,000,000 ns and the clock at 5,500,000 ns, the phase
  // grows by 3.5 ms. Outside the timed part it does nothing, because the clearing frame fires the
  // same signals.
  const auto lap = [&](double& phase) {
    if (!timing) return;
    const qint64 now = clock.nsecsElapsed();
    phase += (now - mark) / 1e6;
    mark = now;
  };
  // Takes up the stretch between setting the models and the start of synchronising. It belongs to
  // none of the counters, so they can add up to less than the reported time.
  double ignored = 0;
  // Direct connections run the lap at the moment the signal is emitted, on the emitting thread; a
  // queued call would read the clock too late.
  QObject::connect(window, &QQuickWindow::beforeSynchronizing, window, [&] { lap(ignored); }, Qt::DirectConnection);
  QObject::connect(window, &QQuickWindow::afterSynchronizing, window, [&] { lap(syncMs); }, Qt::DirectConnection);
  QObject::connect(window, &QQuickWindow::afterRendering, window, [&] { lap(renderMs); }, Qt::DirectConnection);

  for (auto _ : state) {
    state.PauseTiming();
    // Removing the cards and drawing the empty window, both untimed, makes the next frame create
    // all twelve from scratch.
    window->setProperty("models", QVariantList{});
    frame();
    state.ResumeTiming();
    // From the snapshot to the twelve cards on screen.
    clock.start();
    // The clock has just restarted from zero, so the mark has to go back with it.
    mark = 0;
    timing = true;
    showAll(models, snapshot, converter);
    window->setProperty("models", list);
    // Covers both deriving the values in `showAll` and creating the cards when the property
    // changes.
    lap(createMs);
    frame();
    timing = false;
  }
  // The phases are sums over all iterations, so dividing gives the average per frame.
  const double frames = static_cast<double>(state.iterations());
  state.counters["create_ms"] = createMs / frames;
  state.counters["sync_ms"] = syncMs / frames;
  state.counters["render_ms"] = renderMs / frames;
}
BENCHMARK(BM_GalleryPreviewsToFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  // Must be set before the application object is constructed, as that is when Qt chooses its
  // platform plugin.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  TimeZones::load();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
