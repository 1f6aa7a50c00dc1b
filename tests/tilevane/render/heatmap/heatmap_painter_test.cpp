// The heatmap worker on real threads (and inline when none starts) and the
// painter's passes on virtual time: when passes start, what they draw, and
// how stale or failed results are dropped.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <fstream>
#include <iterator>

#include "core/time/virtual_time.h"
#include "support/event_loop.h"
#include "tilevane/mvt/mvt_decoder.h"
#include "tilevane/render/canvas/picture.h"
#include "tilevane/render/canvas/raster_canvas.h"
#include "tilevane/render/render_goldens.h"
#include "tilevane/pipeline/tile_preparation.h"
#include "tilevane/render/heatmap/heatmap_painter.h"
#include "tilevane/core/worker_test_support.h"
#include "tilevane/render/heatmap/heatmap_worker.h"
#include "tilevane/render/rasterizer/rasterizer_test_support.h"
#include "tilevane/render/rasterizer/render_fixtures.h"

using namespace tilevane;
using namespace tilevane::testing;
using orvanta::testing::processEventsUntil;
using namespace std::chrono_literals;

namespace {

QCoreApplication& app() { return workerTestApp(); }

// A job of 100 × 100 with a single tile of points, all of radius 10. An empty list still gives a
// job with a tile, just one that has no point.
std::shared_ptr<const HeatmapJob> pointJob(std::vector<float> positions) {
  auto job = std::make_shared<HeatmapJob>();
  job->width = 100;
  job->height = 100;
  // The same value goes into the top and the bottom byte: entry 0 is zero and entry 128 is
  // 0x80000080, so different densities give different pixels.
  for (std::uint32_t i = 0; i < 256; ++i) job->ramp[i] = i << 24 | i;
  HeatmapTileInput tile;
  tile.positions = std::make_shared<const std::vector<float>>(std::move(positions));
  tile.radius = 10;
  job->tiles.push_back(tile);
  return job;
}

// Collects the answers in the order they arrive. The callbacks keep a pointer to this object, so
// it has to stay in place for as long as one of them may still run.
struct Answers {
  std::vector<std::optional<HeatmapImage>> results;
  HeatmapWorker::Done done() {
    return [this](std::optional<HeatmapImage> r) { results.push_back(std::move(r)); };
  }
};

}  // namespace

TEST(HeatmapWorker, JobsRunOnANamedThreadAndComeBackInOrder) {
  app();
  HeatmapWorker worker;
  Answers answers;
  worker.render(pointJob({50, 50}), answers.done());
  // The empty job sits between two that draw, so an answer that overtook another would show up as
  // a result in the wrong slot.
  worker.render(pointJob({}), answers.done());
  worker.render(pointJob({20, 30, 70, 70}), answers.done());
  EXPECT_TRUE(worker.runsOnThread());
  ASSERT_TRUE(processEventsUntil([&] { return answers.results.size() == 3; }));
  ASSERT_TRUE(answers.results[0]);
  EXPECT_EQ(answers.results[0]->image.format(), QImage::Format_RGBA8888_Premultiplied);
  EXPECT_FALSE(answers.results[1]);  // no point: nothing to draw
  ASSERT_TRUE(answers.results[2]);
  // The rendered bytes, wrapped as they are.
  const auto rendered = renderHeatmap(*pointJob({20, 30, 70, 70}));
  const QImage& image = answers.results[2]->image;
  ASSERT_EQ(image.size(), QSize(rendered->width, rendered->height));
  // Comparing the whole buffer works because rows of 4-byte pixels need no padding in a QImage, so
  // its size is width × height × 4.
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()), rendered->pixels);
  EXPECT_EQ(answers.results[2]->originX, rendered->originX);
  EXPECT_EQ(answers.results[2]->worldWidth, rendered->worldWidth);
}

TEST(HeatmapWorker, AThreadThatCannotStartLeavesEveryJobInline) {
  app();
  RefusingStarter starter;
  HeatmapWorker worker(starter);
  Answers answers;
  worker.render(pointJob({50, 50}), answers.done());
  worker.render(pointJob({40, 50}), answers.done());
  EXPECT_FALSE(worker.runsOnThread());
  ASSERT_TRUE(processEventsUntil([&] { return answers.results.size() == 2; }));
  EXPECT_TRUE(answers.results[0] && answers.results[1]);
  // Two jobs but one refusal: after the first failed start the worker does not try the thread
  // again.
  EXPECT_EQ(starter.refused, 1);
}

TEST(HeatmapWorker, AThreadThatEndsFailsItsJobsAndTheNextJobStartsAnother) {
  app();
  // The first thread runs only once it has been killed, so both jobs are
  // still pending when it dies (however the machine schedules it).
  HoldingStarter starter;
  HeatmapWorker worker(starter);
  Answers answers;
  worker.render(pointJob({10, 10}), answers.done());
  worker.render(pointJob({20, 20}), answers.done());
  ASSERT_EQ(starter.threads.size(), 1u);
  // Killing comes before starting, so the thread has no chance to take a job first.
  starter.threads[0]->kill();
  starter.startFirst();
  ASSERT_TRUE(processEventsUntil([&] { return answers.results.size() == 2; }));
  // A job lost with its thread is still answered, with an empty result. Code that counts its jobs
  // in flight depends on getting an answer for each.
  EXPECT_FALSE(answers.results[0]);
  EXPECT_FALSE(answers.results[1]);
  worker.render(pointJob({50, 50}), answers.done());
  // The dead thread is not reused: the third job asks the starter for a second one, which then
  // runs without being held.
  EXPECT_EQ(starter.threads.size(), 2u);
  ASSERT_TRUE(processEventsUntil([&] { return answers.results.size() == 3; }));
  EXPECT_TRUE(answers.results[2]);
}

TEST(HeatmapWorker, DisposeFailsPendingJobsAndLaterOnesGetNothing) {
  app();
  KeepingStarter starter;
  HeatmapWorker worker(starter);
  Answers answers;
  worker.render(pointJob({50, 50}), answers.done());
  worker.dispose();
  // No event has been processed since dispose, so the pending job was answered from within that
  // call. The job after it is answered from within render in the same way.
  ASSERT_EQ(answers.results.size(), 1u);
  EXPECT_FALSE(answers.results[0]);
  worker.render(pointJob({50, 50}), answers.done());
  ASSERT_EQ(answers.results.size(), 2u);
  EXPECT_FALSE(answers.results[1]);
  EXPECT_EQ(starter.threads.size(), 1u);
  // Gives a late answer from the first thread the chance to arrive. The count has to stay at two,
  // as each job may be answered only once.
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(answers.results.size(), 2u);
}

namespace {

// A theme with one heatmap layer over source "s", layer "l".
std::shared_ptr<const Theme> heatTheme(const std::string& paint = "{}") {
  // The paint is spliced in as JSON text, so it has to be a complete object; the tail closes the
  // layer and the list.
  return themeOf(R"([{"id": "h", "type": "heatmap", "source": "s", "source-layer": "l", "paint": )" + paint + "}]");
}

// One painter with all it depends on. The clock and the starter are declared before the painter
// because members are initialised in that order and the painter is built from them. The lambdas
// hold this object's address, so a scene is not to be copied or moved.
struct Scene {
  orvanta::VirtualTime time;
  RefusingStarter starter;  // inline jobs: deterministic without threads
  int repaints = 0;
  HeatmapPainter painter{[this] { ++repaints; }, time, time, starter};
  std::shared_ptr<const Theme> theme = heatTheme();
  std::vector<HeatmapTileRecord> records;
  int recordCalls = 0;
  // The centre is in world pixels at camera zoom 11, with 256 to a tile: the middle of display
  // tile 1000, 700. The 10 is the style zoom, the same one the records are laid out at.
  HeatmapView view{QSizeF(400, 300), 11, 1, 0, 10, QPointF(1000 * 256 + 128, 700 * 256 + 128)};
  std::int64_t content = 1;

  Scene() {
    // One display tile (z11) with points around the view centre.
    auto data = dataOf(TileKey(11, 1000, 700),
                       tileOf(TileKey(11, 1000, 700), {makeFeature(PreparedGeomType::point, {{100, 100, 128, 128, 150, 120}})}));
    records.push_back(HeatmapTileRecord{HeatmapLayouter::layout(data, *theme, 10), TileKey(11, 1000, 700), nullptr});
  }
  // Paints one frame and returns what it drew. The painter asks for the records through a
  // callback, and recordCalls counts those requests: a frame that starts no pass leaves the count
  // alone.
  PicturePtr frame() {
    PictureRecorder canvas;
    painter.paint(canvas, content, *theme, [this] { ++recordCalls; return records; }, view);
    return canvas.finish();
  }
  // Lets the inline jobs finish.
  void settle() { processEventsUntil([this] { return painter.inFlight() == 0; }); }
};

std::size_t images(const PicturePtr& picture) { return commandsOf<cmd::DrawImageRect>(picture).size(); }

}  // namespace

TEST(HeatmapPainter, APassDrawsTheDensityImageScaledToTheCameraZoom) {
  app();
  Scene scene;
  // The first frame only starts the pass, and its job is still in flight, so there is nothing to
  // draw. The result then asks for the repaint that shows it.
  EXPECT_EQ(images(scene.frame()), 0u);
  EXPECT_EQ(scene.recordCalls, 1);
  scene.settle();
  EXPECT_EQ(scene.repaints, 1);
  const auto drawn = commandsOf<cmd::DrawImageRect>(scene.frame());
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(scene.recordCalls, 1);  // no second pass
  // The covered area: the view grown by 64 pixels, around the centre.
  EXPECT_NEAR(drawn[0].target.left(), -264, 5);
  // Half of the 300 pixels plus the margin: −(150 + 64) = −214. The left edge is −(200 + 64) in
  // the same way, both measured from the view centre.
  EXPECT_NEAR(drawn[0].target.top(), -214, 5);
  EXPECT_EQ(drawn[0].paint.color.a, 1);
}

TEST(HeatmapPainter, PanningInsideTheMarginReusesTheImageAndBeyondItPassesAtOnce) {
  app();
  Scene scene;
  scene.frame();
  scene.settle();
  // 50 pixels stay within the 64-pixel margin. The 30 that follow make 80 from the centre of the
  // pass, which uncovers an edge and starts a new pass without waiting.
  scene.view.centre += QPointF(50, 0);
  scene.frame();
  EXPECT_EQ(scene.painter.passes(), 1);
  scene.view.centre += QPointF(30, 0);
  scene.frame();
  EXPECT_EQ(scene.painter.passes(), 2);
}

TEST(HeatmapPainter, ZoomingWithinTheCoverageWaitsForTheHundredMilliseconds) {
  app();
  Scene scene;
  scene.frame();
  scene.settle();
  const double width = commandsOf<cmd::DrawImageRect>(scene.frame())[0].target.width();
  scene.time.advance(30ms);
  // The same place, 0.3 zoom levels closer.
  scene.view.cameraZoom += 0.3;
  // World pixels grow with the zoom, so the centre has to be scaled by 2^0.3 ≈ 1.23 to stay on the
  // same place. Without this the view would also pan, far out of the covered area.
  scene.view.centre *= std::exp2(0.3);
  const auto drawn = commandsOf<cmd::DrawImageRect>(scene.frame());
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_NEAR(drawn[0].target.width(), width * std::exp2(0.3), 1e-6);  // the old image, scaled
  EXPECT_EQ(scene.painter.passes(), 1);
  const int repaints = scene.repaints;
  // 30 + 69 = 99 ms since the pass began: one short of the interval, so no repaint is due yet.
  scene.time.advance(69ms);
  EXPECT_EQ(scene.repaints, repaints);
  scene.time.advance(1ms);
  EXPECT_EQ(scene.repaints, repaints + 1);  // the timer asks for the frame
  scene.frame();
  EXPECT_EQ(scene.painter.passes(), 2);
}

TEST(HeatmapPainter, RatioOrSizeChangesPassAtOnceUnlessJobsAreInFlight) {
  app();
  Scene scene;
  scene.frame();
  EXPECT_EQ(scene.painter.inFlight(), 1);
  scene.view.pixelRatio = 2;
  scene.frame();
  EXPECT_EQ(scene.painter.passes(), 1);  // a job is in flight
  scene.settle();
  // The clock has not moved since the first pass, so it is the changed ratio alone that starts
  // this one, now that no job is in flight.
  scene.frame();
  EXPECT_EQ(scene.painter.passes(), 2);
  scene.settle();
  scene.view.size = QSizeF(500, 300);
  scene.frame();
  EXPECT_EQ(scene.painter.passes(), 3);
}

TEST(HeatmapPainter, OpacityZeroDrawsNothingButStillPasses) {
  app();
  Scene scene;
  // The records still come from the layout of the default theme; the new one is only handed to
  // paint.
  scene.theme = heatTheme(R"({"heatmap-opacity": 0})");
  scene.frame();
  scene.settle();
  EXPECT_EQ(images(scene.frame()), 0u);
  EXPECT_EQ(scene.painter.passes(), 1);
  // Not visible at the style zoom: no pass at all.
  Scene hidden;
  hidden.theme = themeOf(R"([{"id": "h", "type": "heatmap", "source": "s", "source-layer": "l", "minzoom": 12}])");
  hidden.frame();
  EXPECT_EQ(hidden.painter.passes(), 0);
}

TEST(HeatmapPainter, APassWithoutPointsRemovesTheImage) {
  app();
  Scene scene;
  scene.frame();
  scene.settle();
  scene.records.clear();
  // 500 pixels is well past the margin. Without this move the old image would still cover the view
  // and the emptied records would not be asked for.
  scene.view.centre += QPointF(500, 0);
  scene.frame();
  scene.settle();
  EXPECT_EQ(images(scene.frame()), 0u);
}

TEST(HeatmapPainter, AfterResetAStaleResultIsDroppedAndItsRepaintStartsAFreshPass) {
  app();
  Scene scene;
  scene.frame();
  // The reset comes while the first job is in flight. Its answer still arrives in settle, but the
  // image is not taken over, so the next frame draws nothing and starts the second pass.
  scene.painter.reset();
  scene.settle();
  EXPECT_EQ(scene.repaints, 1);  // the last stale result asks for a frame
  EXPECT_EQ(images(scene.frame()), 0u);
  EXPECT_EQ(scene.painter.passes(), 2);
  scene.settle();
  EXPECT_EQ(images(scene.frame()), 1u);
}

TEST(HeatmapPainter, AMaskedRetainedTileGivesOnlyItsUncoveredPoints) {
  app();
  Scene masked;
  // Every entry is set, so no point of the tile is left to draw.
  masked.records[0].skip = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 1, 1, 1});
  masked.frame();
  masked.settle();
  EXPECT_EQ(images(masked.frame()), 0u);
}

TEST(HeatmapGoldens, PoiLabelsOfTheSanFranciscoBlockAtRatioOneAndTwo) {
  app();
  const auto theme = ThemeReader().read(Json::parse(R"({"version": 8, "sources": {"mapbox": {"type": "vector"}},
      "layers": [{"id": "pois", "type": "heatmap", "source": "mapbox", "source-layer": "poi_label",
                  "paint": {"heatmap-radius": 24, "heatmap-intensity": 1.5, "heatmap-opacity": 0.9}}]})"));
  std::vector<HeatmapTileRecord> records;
  for (const auto& tile : sanFranciscoBlock()) {
    DisplayTileData data;
    data.key = tile->key;
    data.sources["mapbox"] = tile;
    records.push_back(HeatmapTileRecord{HeatmapLayouter::layout(data, *theme, 14), tile->key, nullptr});
  }
  // Clock, starter and painter are new for each ratio, so no image from ratio 1 can be reused at
  // ratio 2.
  for (double ratio : {1.0, 2.0}) {
    orvanta::VirtualTime time;
    RefusingStarter starter;
    HeatmapPainter painter([] {}, time, time, starter);
    const HeatmapView view{QSizeF(768, 768), 15, ratio, 0, 14, QPointF(5238 * 256 + 128, 12666 * 256 + 128)};
    QImage image(static_cast<int>(768 * ratio), static_cast<int>(768 * ratio), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      RasterCanvas canvas(image);
      // The first paint goes to a recorder that is thrown away: it only starts the pass. The
      // second, once the job is done, draws the image.
      PictureRecorder first;
      painter.paint(first, 1, *theme, [&] { return records; }, view);
      ASSERT_TRUE(processEventsUntil([&] { return painter.inFlight() == 0; }));
      // The painter draws around the view centre, so the origin moves to 384 = 768 / 2. Scaling
      // first keeps that in logical pixels: at ratio 2 the centre lands on device pixel 768.
      canvas.scale(ratio, ratio);
      canvas.translate(384, 384);
      painter.paint(canvas, 1, *theme, [&] { return records; }, view);
    }
    tilevane::testing::expectGoldenImage(image, std::string(ORVANTA_FIXTURES_DIR) + "/render/heatmap/sanfrancisco@" +
                                                    std::to_string(static_cast<int>(ratio)) + "x.png");
  }
}
