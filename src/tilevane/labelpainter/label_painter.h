#pragma once
// Puts a vector map layer's labels on the screen. The layer calls paint()
// once per drawn frame with every candidate of every display tile in screen
// space; the painter decides which are shown (collision placement at most
// once per 150 ms while the labels move, none while nothing changes), in
// which order they claim space, with which opacity (fades of 150 ms in eighths,
// and near the top of a layer's zoom range), and draws them: paragraph text
// with halos, icons as sprites, SDF sprites and stretched meshes. Frames
// between placement passes redraw the last pass's labels at their new
// positions with its remembered decisions.
//
// Ahead of the frames, prewarm() lays texts out inside the layer's symbols
// job and glyphsPending() asks for the glyph ranges a tile needs.
//
// UI thread only.
//
//   const auto drawn = painter.paint(canvas, tiles, now, labelVersion, size, ratio, zoom, sprites, frame);
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <QSizeF>

#include "tilevane/cache/lru_cache.h"
#include "tilevane/cache/shared_future.h"
#include "tilevane/label/collision_index.h"
#include "tilevane/label/drawable_label.h"
#include "tilevane/label/glyph_atlas.h"
#include "tilevane/label/label_placement.h"
#include "tilevane/label/placed_symbol.h"
#include "tilevane/label/symbol_rules.h"
#include "tilevane/labelpainter/label_anchors.h"
#include "tilevane/labelpainter/glyph_text.h"
#include "tilevane/labelpainter/label_continuity.h"
#include "tilevane/labelpainter/laid_out_text.h"
#include "tilevane/labelpainter/worker/label_mirror.h"
#include "tilevane/labelpainter/worker/label_placement_worker.h"
#include "tilevane/labelpainter/worker/label_worker_protocol.h"
#include "tilevane/labelpainter/worker/worker_pass_tracker.h"
#include "tilevane/render/canvas/canvas.h"
#include "tilevane/render/tile/tile_extras.h"

namespace tilevane {
class GlyphSource;
class SpriteAtlas;
}  // namespace tilevane

namespace tilevane::labels {

class LabelPainter {
 public:
  static constexpr std::size_t kTextCacheEntries = 8000;
  static constexpr Micros kPlacementInterval = 150000;
  // Labels further off the canvas than this are not prepared.
  static constexpr double kCullMargin = 150;

  LabelPainter();
  ~LabelPainter();
  LabelPainter(const LabelPainter&) = delete;
  LabelPainter& operator=(const LabelPainter&) = delete;

  // Another source forgets the laid-out texts and the glyph atlas; the same
  // one changes nothing.
  void setGlyphs(std::shared_ptr<const GlyphSource> glyphs);
  const std::shared_ptr<const GlyphSource>& glyphs() const { return glyphs_; }
  // Whether the application is in the foreground; set before every paint.
  void setForeground(bool foreground) { foreground_ = foreground; }
  bool foreground() const { return foreground_; }
  // The family the paragraph path lays text out in (empty: the
  // application's font with its fallbacks).
  void setFontFamily(QString family);

  // Paints one frame and returns the candidates drawn, in drawing order.
  // `zoom` is the style zoom; `placed` is never empty (the layer calls
  // reset() instead).
  std::vector<PlacedSymbol> paint(Canvas& canvas, const std::vector<TileLabelInput>& tiles, Micros now,
                                  std::int64_t labelVersion, QSizeF size, double devicePixelRatio, double zoom,
                                  const std::shared_ptr<const SpriteAtlas>& sprites,
                                  const std::vector<PlacedSymbol>& placed);

  // The layer keeps asking for frames while either is true.
  bool placementPending() const;
  bool hasActiveFades() const { return fades_.active(); }

  void reset();
  void dispose();
  void discardGlyphAtlas() { atlas_.clear(); }
  // Forgets the worker pass in flight and its waiting answer; the next frame
  // may place at once.
  void dropPendingPass();

  // None when every glyph range the symbols need is there; otherwise a
  // future that completes once the loading ranges settled.
  std::optional<SharedFuture<bool>> glyphsPending(const SymbolsPtr& symbols, double zoom);
  // Lays the symbols' texts out from `start`; the index to go on from (the
  // first symbol of a call is always done).
  std::size_t prewarm(const SymbolsPtr& symbols, std::size_t start, const std::function<bool()>& shouldYield,
                      double zoom);
  // Hands a tile's candidates to the worker when there is one.
  void mirror(const SymbolsPtr& symbols);

  // The worker slot, set and cleared by the layer. While it is usable,
  // passes run there and frames adopt their answers.
  std::unique_ptr<LabelPlacementWorker> worker;
  // What the worker thread places with: a painter of its own over the
  // installed theme and icon table, on the texts the UI thread measured.
  static WorkerPlacerFactory workerPlacerFactory();
  // One placement pass of the worker's painter: the winners in placement
  // order with what its memory holds for them.
  std::vector<WorkerWinner> placeForWorker(const WorkerPassInput& pass, const std::shared_ptr<const SpriteAtlas>& icons);

  // 1 below the last quarter zoom level of the layer's range, then down to
  // 0 in eighths.
  static double zoomRangeOpacity(const ThemeLayer& layer, double zoom);
  // Negative puts `a` first: higher layer, incumbent, lower sort key, deeper
  // source tile, then feature, anchor, path distance and frame order.
  static int byPlacementPriority(const PlacedSymbol& a, const PlacedSymbol& b);

  // Label preparation: a drawable for the candidate, or none when it is not
  // drawn this frame (off screen, out of its zoom range, collision, nothing
  // drawable).
  std::optional<DrawableSymbol> prepare(const PlacedSymbol& placed, CollisionIndex& index,
                                        const std::shared_ptr<const SpriteAtlas>& sprites, QSizeF size,
                                        double evalZoom, double gateZoom, bool gateByZoom = true);
  // Draws the drawables (sorted by layer, z-order and frame order; fading
  // ones in one layer per opacity after the opaque ones) and returns the
  // candidates drawn.
  std::vector<PlacedSymbol> draw(Canvas& canvas, std::vector<DrawableSymbol>& drawables, bool anyTranslucent,
                                 double devicePixelRatio);

  // The candidate's text laid out for the layer's base justification (or
  // `justify`), through the text cache; none when it cannot be laid out.
  LaidOutTextPtr layoutText(const SymbolInstance& symbol, const EvalContext& context, double textSize);
  LaidOutTextPtr lookupText(const SymbolInstance& symbol, const EvalContext& context, std::u16string_view justify,
                            double textSize);

  // What tests and the probe look at.
  std::size_t textCacheSize() const { return textCache_ ? textCache_->size() : 0; }
  std::size_t retiredCount() const { return retired_.size(); }
  const std::unordered_set<LabelId>& placedIds() const { return placedIds_; }
  std::int64_t passNumber() const { return passNumber_; }
  std::int64_t placementGeneration() const { return placementGeneration_; }
  const PlacementMemory& memory() const { return memory_; }
  bool workerReplyWaiting() const { return tracker_.replyWaiting(); }
  GlyphAtlas& atlas() { return atlas_; }
  // Memory accounts: the glyph atlas's page images and the cached text
  // images, in bytes.
  std::int64_t glyphAtlasBytes() const;
  std::int64_t textImageBytes() const { return rasters_.bytes(); }

 private:
  using TextCache = LruCache<std::u16string, LaidOutTextPtr>;
  struct RepeatAnchor {
    QPointF point;
    double cos = 1, sin = 0;
    const SymbolPath* path = nullptr;
  };
  struct RepeatKeyHash {
    std::size_t operator()(const RepeatKey& key) const;
  };

  TextCache& textCache();
  // The worker's text of a candidate: what the UI thread measured.
  TextShapePtr measuredText(const SymbolInstance& symbol) const;
  // What the mirror of a tile carries of a candidate's laid-out text.
  std::optional<TextMeasurement> measureForMirror(const SymbolInstance& symbol, bool withClusters);
  LaidOutTextPtr shape(const SymbolInstance& symbol, const TextStyleMemo& memo);
  void runRetired();

  // Continuity steps of a frame.
  void flagIncumbents(std::vector<PlacedSymbol>& candidates) const;
  void promoteDrawnCopies(std::vector<PlacedSymbol>& sorted) const;
  void recordFallback(const PlacedSymbol& candidate);
  void rememberDrops(const CollisionIndex& index, SittingPlacement& memory, const PlacementOutcome& outcome,
                     bool hasText, bool hasIcon) const;

  // Preparation steps.
  bool repeatSuppressed(const RepeatKey& key, const PlacedSymbol& placed, double radius, double band) const;
  std::optional<DrawableSymbol> prepareVariableAnchor(const PlacedSymbol& placed, CollisionIndex& index,
                                                      const EvalContext& context, SymbolRules& rules,
                                                      const TextShapePtr& text, std::optional<DrawableIcon> icon,
                                                      double textSize, double scale, double angle,
                                                      const std::optional<std::u16string>& fitMode,
                                                      const AnchorCandidates& candidates, QPointF anchorPoint,
                                                      SittingPlacement& memory, const CollisionBox* edges);
  void ordered(DrawableSymbol& drawable, SymbolRules& rules, const EvalContext& context) const;

  std::shared_ptr<const GlyphSource> glyphs_;
  bool foreground_ = true;
  QString family_;
  std::unique_ptr<TextCache> textCache_;
  // Disposals of evicted texts, run at the start of the next frame.
  std::vector<LaidOutTextPtr> retired_;
  TextRasterCache rasters_;
  // The paragraph pieces curved labels are drawn from.
  GlyphTextCache pieces_;
  GlyphAtlas atlas_;
  std::int64_t placementGeneration_ = 0;

  LabelFadeTracker fades_;
  PlacementThrottle throttle_;
  PlacementMemory memory_;
  std::unordered_map<LabelId, PlacedSymbol> fallbacks_;
  std::unordered_set<LabelId> placedIds_;
  std::unordered_map<LabelId, const SymbolInstance*> drawnLast_;
  std::unordered_map<LabelId, const SymbolInstance*> drawnNow_;
  std::int64_t passNumber_ = 0;
  std::unordered_map<RepeatKey, std::vector<RepeatAnchor>, RepeatKeyHash> repeatAnchors_;
  SymbolRulesCache rules_;
  VariableAnchors variableAnchors_;

  WorkerPassTracker tracker_;
  std::unordered_map<LabelId, AdoptedSitting> adoptedSittings_;
  // Set during a worker pass only.
  const MeasuredTexts* measured_ = nullptr;
};

}  // namespace tilevane::labels
