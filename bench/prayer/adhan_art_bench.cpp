// The adhan screen's art: reading the folder once per run (hadith file and
// the three shipped patterns, aim under 10 ms) and painting the hadith frame
// with each shipped pattern into a 1024-pixel-wide card (aim under 4 ms): a
// repaint, which copies the pattern layer, and the first paint at a size,
// which scales the pattern's raster of its size class into the layer. The
// raster itself is drawn once per pattern and size class on a worker thread
// (the last benchmark), never while the screen paints.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "features/prayer/data/windows_adhan_art_loader.h"
#include "features/prayer/presentation/painting/hadith_frame_painter.h"

namespace {

// The shipped patterns with the test hadiths, as the program finds them.
QString artFolder(QTemporaryDir& dir) {
  const QDir assets(QStringLiteral(ORVANTA_SOURCE_DIR "/assets/adhan"));
  for (const char* name : {"adhan_hadith_pattern.xml", "adhan_hadith_pattern_b.xml", "adhan_hadith_pattern_e.xml"}) {
    QFile::copy(assets.filePath(QLatin1String(name)), dir.filePath(QLatin1String(name)));
  }
  QFile::copy(QStringLiteral(ORVANTA_FIXTURES_DIR "/adhan_art/hadiths_namaz.json"),
              dir.filePath(QStringLiteral("hadiths_namaz.json")));
  return dir.path();
}

void BM_AdhanArtLoad(benchmark::State& state) {
  QTemporaryDir dir;
  const QString folder = artFolder(dir);
  for (auto _ : state) {
    auto art = orvanta::loadWindowsAdhanArt(folder);
    if (!art || art->patterns.size() != 3) state.SkipWithError("the shipped art did not load");
    benchmark::DoNotOptimize(art);
  }
}
BENCHMARK(BM_AdhanArtLoad)->Unit(benchmark::kMicrosecond);

std::shared_ptr<const orvanta::PreparedAdhanPattern> shippedPattern(benchmark::State& state) {
  QTemporaryDir dir;
  const auto art = orvanta::loadWindowsAdhanArt(artFolder(dir));
  if (!art || art->patterns.size() != 3) return nullptr;
  return orvanta::PreparedAdhanPattern::make(art->patterns[static_cast<std::size_t>(state.range(0))]);
}

void paintFrames(benchmark::State& state, bool newSizeEachTime) {
  const auto pattern = shippedPattern(state);
  if (!pattern) {
    state.SkipWithError("the shipped art did not load");
    return;
  }
  QImage image(1024, 560, QImage::Format_ARGB32_Premultiplied);
  orvanta::HadithPatternLayer layer;
  int height = 540;
  for (auto _ : state) {
    if (newSizeEachTime) height = height == 540 ? 541 : 540;
    image.fill(Qt::transparent);
    QPainter painter(&image);
    orvanta::paintHadithFrame(painter, QSizeF(1024, height), pattern.get(), &layer);
  }
}

void BM_HadithFrameRepaint1024(benchmark::State& state) { paintFrames(state, false); }
void BM_HadithFrameFirstPaint1024(benchmark::State& state) { paintFrames(state, true); }
// Drawing a pattern's raster for the size class of a 1024 × 540 card.
void BM_HadithPatternRaster1024(benchmark::State& state) {
  QTemporaryDir dir;
  const auto art = orvanta::loadWindowsAdhanArt(artFolder(dir));
  if (!art || art->patterns.size() != 3) {
    state.SkipWithError("the shipped art did not load");
    return;
  }
  const QSize sizeClass = orvanta::hadithPatternSizeClass(QSizeF(1024, 540), 1);
  for (auto _ : state) {
    state.PauseTiming();
    const auto pattern = orvanta::PreparedAdhanPattern::make(art->patterns[static_cast<std::size_t>(state.range(0))]);
    state.ResumeTiming();
    benchmark::DoNotOptimize(pattern->raster(sizeClass));
  }
}

BENCHMARK(BM_HadithFrameRepaint1024)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HadithFrameFirstPaint1024)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HadithPatternRaster1024)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
