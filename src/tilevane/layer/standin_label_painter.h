#pragma once
// Stand-ins for the label subsystem until it lands: symbol layout finds no
// candidates (its zoom rule is the real one, so labelled zooms still run a
// labels pass per tile), the label painter places and draws nothing and
// never waits for glyphs, and the label worker only records what it was
// given. The layer calls them exactly where it will call the real ones.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QPainter>
#include <QSizeF>

#include "core/time/clock.h"
#include "tilevane/cache/shared_future.h"
#include "tilevane/layer/standin_label_symbols.h"
#include "tilevane/render/tile/display_tile_data.h"
#include "tilevane/style/theme.h"

namespace tilevane {
class GlyphSource;
class SpriteAtlas;
}  // namespace tilevane

namespace tilevane::standin {

class SymbolLayouter {
 public:
  // No candidates.
  static SymbolsPtr layout(const DisplayTileData& data, bool tileLabels, const Theme& theme, double zoom);
  // Screen labels: minzoom < zoom + 1 and zoom < maxzoom of some symbol
  // layer; tile labels: minzoom ≤ zoom < maxzoom.
  static bool anySymbolLayerCovers(const Theme& theme, bool tileLabels, double zoom);
  static std::size_t count(const SymbolsPtr& symbols) { return symbols ? symbols->size() : 0; }
};

// Receives the theme, the icons and every tile's candidates.
class LabelWorker {
 public:
  void install(std::shared_ptr<const Theme> theme, std::shared_ptr<const SpriteAtlas> icons);
  void mirror(const SymbolsPtr& symbols);
  void dispose() { disposed_ = true; }

  int installGeneration() const { return installGeneration_; }
  bool disposed() const { return disposed_; }
  const std::shared_ptr<const Theme>& theme() const { return theme_; }

 private:
  int installGeneration_ = 0;
  bool disposed_ = false;
  std::shared_ptr<const Theme> theme_;
  std::shared_ptr<const SpriteAtlas> icons_;
};

std::unique_ptr<LabelWorker> createLabelWorker();

class LabelPainter {
 public:
  // A different source forgets the painter's shaped texts and glyphs.
  void setGlyphs(std::shared_ptr<const GlyphSource> glyphs);
  const std::shared_ptr<const GlyphSource>& glyphs() const { return glyphs_; }

  // Places and draws the frame's labels; the ones drawn.
  std::vector<PlacedSymbol> paint(QPainter& painter, const std::vector<TileLabelInput>& tiles, orvanta::Instant now,
                                  std::uint64_t labelEpoch, QSizeF size, double devicePixelRatio, double styleZoom,
                                  const SpriteAtlas* sprites, const std::vector<PlacedSymbol>& labels);
  void reset() { ++resets_; }
  void dispose() { disposed_ = true; }
  void discardGlyphAtlas() { ++atlasDiscards_; }
  void dropPendingPass() { ++droppedPasses_; }
  bool hasActiveFades() const { return false; }
  bool placementPending() const { return false; }
  void setActive(bool active) { active_ = active; }
  bool active() const { return active_; }

  // None: every glyph the candidates need is there.
  std::optional<SharedFuture<bool>> glyphsPending(const SymbolsPtr& symbols, double styleZoom);
  // Measures and shapes from `start`; the first candidate not done.
  std::size_t prewarm(const SymbolsPtr& symbols, std::size_t start, const std::function<bool()>& yield,
                      double styleZoom);
  // Hands a tile's candidates to the worker when it is there.
  void mirror(const SymbolsPtr& symbols);

  // The worker slot: none, or the worker the layer made.
  std::unique_ptr<LabelWorker> worker;

  // What tests look at.
  int resets() const { return resets_; }
  int atlasDiscards() const { return atlasDiscards_; }
  int droppedPasses() const { return droppedPasses_; }
  int paints() const { return paints_; }
  bool disposed() const { return disposed_; }

 private:
  std::shared_ptr<const GlyphSource> glyphs_;
  bool active_ = true;
  bool disposed_ = false;
  int resets_ = 0;
  int atlasDiscards_ = 0;
  int droppedPasses_ = 0;
  int paints_ = 0;
};

}  // namespace tilevane::standin
