// Line labels along their paths and labels turned into glyph sprites: a
// frame of glyph-run labels whose cells are already in the atlas (the steady
// case, no key look-ups), the same frame rasterising every cell anew, and
// curved placement of line labels on bent paths.
//
// Budgets, 1,000 labels on one core: a steady sprite frame within 1 ms (half
// of the 2 ms a frame without placement may take in all), a cold one within
// 8 ms (a jump to a new zoom rasterises a screenful of cells at once), curved
// placement within 2 ms (a placement pass over 2,000 candidates has 6 ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tilevane/labelpainter/curved_label.h"
#include "tilevane/labelpainter/glyph_run.h"
#include "tilevane/labelpainter/glyph_sprites.h"

namespace {

using namespace tilevane;
using namespace tilevane::labels;

const char16_t* const kWords[] = {u"Azadi Tower",  u"Valiasr Street", u"Enghelab",    u"Keshavarz Boulevard",
                                  u"Tajrish",      u"Vanak Square",   u"Haft-e Tir", u"Ferdowsi",
                                  u"Shariati",     u"Modares Expressway"};

// The Open Sans range 0-255 of the label fixtures, settled at once.
struct OpenSans {
  OpenSans()
      : source([](std::string, int) -> QCoro::Task<GlyphSource::Bytes> { co_return bytes(); }, nullptr, "bench") {
    (void)source.ensure({{"Open Sans Regular", 0}});
  }
  static GlyphSource::Bytes bytes() {
    std::ifstream in(std::string(ORVANTA_FIXTURES_DIR) + "/label/open_sans_0-255.pbf", std::ios::binary);
    return GlyphSource::Bytes((std::istreambuf_iterator<char>(in)), {});
  }
  std::shared_ptr<const GlyphRun> run(const char16_t* text) {
    TextStyleValues style;
    style.haloColor = 0xFFFFFFFF;
    style.haloWidth = 8;
    return GlyphRun::shape(text, source, style, u"Open Sans Regular", false).run;
  }
  GlyphSource source;
};

std::vector<DrawableSymbol> runLabels(OpenSans& font, int count) {
  std::vector<std::shared_ptr<const GlyphRun>> runs;
  for (const char16_t* word : kWords) runs.push_back(font.run(word));
  std::vector<DrawableSymbol> frame;
  for (int i = 0; i < count; ++i) {
    DrawableSymbol d;
    const std::size_t word = static_cast<std::size_t>(i) % runs.size();
    const auto& run = runs[word];
    d.text = run;
    // A run keeps the cells of one size: each word at a size of its own.
    d.textScale = 0.75 + 0.125 * static_cast<double>(word % 4);
    d.position = QPointF(10 + (i * 37) % 1000, 10 + (i * 53) % 740);
    d.textBox = QRectF(d.position.x() - run->width() * d.textScale / 2, d.position.y() - run->height() * d.textScale / 2,
                       run->width() * d.textScale, run->height() * d.textScale);
    d.angle = i % 3 == 0 ? 0.2 : 0;
    frame.push_back(d);
  }
  return frame;
}

void BM_AtlasGlyphsSteadyFrame(benchmark::State& state) {
  OpenSans font;
  std::vector<DrawableSymbol> frame = runLabels(font, static_cast<int>(state.range(0)));
  GlyphAtlas atlas;
  prepareAtlasGlyphs(atlas, frame, 1.5, true);
  for (auto _ : state) {
    prepareAtlasGlyphs(atlas, frame, 1.5, true);
    benchmark::DoNotOptimize(frame.front().spriteBatches);
  }
  state.counters["labels_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AtlasGlyphsSteadyFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_AtlasGlyphsColdFrame(benchmark::State& state) {
  OpenSans font;
  std::vector<DrawableSymbol> frame = runLabels(font, static_cast<int>(state.range(0)));
  GlyphAtlas atlas;
  for (auto _ : state) {
    atlas.clear();
    prepareAtlasGlyphs(atlas, frame, 1.5, true);
    benchmark::DoNotOptimize(frame.front().spriteBatches);
  }
}
BENCHMARK(BM_AtlasGlyphsColdFrame)->Arg(1000)->Unit(benchmark::kMillisecond);

// Measured text of `count` clusters 8 layout pixels wide.
class Measured final : public TextShape {
 public:
  explicit Measured(int count) {
    for (int i = 0; i < count; ++i) clusters_.push_back({u"x", 4 + 8.0 * i, 8, std::nullopt});
  }
  double width() const override { return 8.0 * static_cast<double>(clusters_.size()); }
  double height() const override { return 19.2; }
  int lineCount() const override { return 1; }
  const std::vector<TextCluster>& clusters() const override { return clusters_; }

 private:
  std::vector<TextCluster> clusters_;
};

void BM_PrepareCurvedLabels(benchmark::State& state) {
  // Arcs of 40 segments across a tile; labels of 12 clusters on each.
  std::vector<float> xy, distances;
  double d = 0;
  QPointF previous;
  for (int i = 0; i <= 40; ++i) {
    const QPointF p(128 + 110 * std::cos(-2.6 + 0.05 * i), 200 + 110 * std::sin(-2.6 + 0.05 * i));
    if (i > 0) d += std::hypot(p.x() - previous.x(), p.y() - previous.y());
    xy.push_back(static_cast<float>(p.x()));
    xy.push_back(static_cast<float>(p.y()));
    distances.push_back(static_cast<float>(d));
    previous = p;
  }
  const auto path = std::make_shared<SymbolPath>(std::move(xy), std::move(distances));
  const auto layer = std::make_shared<SymbolThemeLayer>();
  const auto text = std::make_shared<Measured>(12);
  const int count = static_cast<int>(state.range(0));
  std::vector<SymbolInstance> instances(static_cast<std::size_t>(count));
  std::vector<PlacedSymbol> placed;
  for (int i = 0; i < count; ++i) {
    SymbolInstance& s = instances[static_cast<std::size_t>(i)];
    s.layer = layer;
    s.alongLine = true;
    s.path = path;
    s.pathDistance = d / 2;
    s.anchor = path->pointAt(s.pathDistance);
    s.angle = path->angleAt(s.pathDistance);
    const auto transform = std::make_shared<TileTransform>(QPointF((i * 97) % 900, (i * 61) % 600), 1, 0);
    placed.push_back(PlacedSymbol::make(s, i + 1, transform, false, false, i));
  }
  const EvalContext context(14, ExprValue(), u"LineString", ExprValue());
  SymbolRulesCache rules;
  std::vector<SittingPlacement> memories(static_cast<std::size_t>(count));
  for (auto _ : state) {
    CollisionIndex index(1024, 760);
    int drawn = 0;
    for (int i = 0; i < count; ++i) {
      CurvedPlacement placement{rules, index, memories[static_cast<std::size_t>(i)], nullptr, nullptr};
      const CurvedLabel label{placed[static_cast<std::size_t>(i)], *layer, context, {text, nullptr, u""}, nullptr,
                              16, 1, QPointF(), nullptr};
      drawn += prepareCurved(label, placement) ? 1 : 0;
    }
    benchmark::DoNotOptimize(drawn);
  }
  state.counters["labels_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations() * count), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrepareCurvedLabels)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
