/*
 * Decides which map labels win room on screen, keeps them steady from frame to frame, and turns
 * them into drawables with a fade opacity. A frame either places afresh against a collision index,
 * takes over the winners a worker thread found, or redraws the last winners against a permissive
 * index. `placedIds_` holds the winners, `drawnLast_` the copy each label was drawn from, and
 * `fallbacks_` the copies from which vanishing labels fade out. The worker side runs the same sort
 * and `prepare` in `placeForWorker`, so the two paths have to change together. Prewarming and
 * mirroring work on the text cache outside of painting.
 */
#include "tilevane/labelpainter/label_painter.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <QGuiApplication>

#include "tilevane/core/timeline.h"
#include "tilevane/labelpainter/label_frame_math.h"
#include "tilevane/text/glyph_source.h"

namespace tilevane::labels {

namespace {

// Placement passes of all painters of one thread share one count.
thread_local std::int64_t passCounter = 0;

// Gives a task without a result the value `true` on completion, because `glyphsPending` hands out
// a future of bool. An exception from the loading passes through the `co_await`.
QCoro::Task<bool> settled(QCoro::Task<void> loading) {
  co_await std::move(loading);
  co_return true;
}

}  // namespace

LabelPainter::LabelPainter() = default;

LabelPainter::~LabelPainter() { dispose(); }

// Laid-out texts, curved pieces and atlas glyphs all derive from the glyph source, so a new source
// empties the three stores together. Setting the same source again costs nothing.
void LabelPainter::setGlyphs(std::shared_ptr<const GlyphSource> glyphs) {
  if (glyphs == glyphs_) return;
  glyphs_ = std::move(glyphs);
  if (textCache_) textCache_->clear();
  pieces_.clear();
  atlas_.clear();
}

void LabelPainter::setFontFamily(QString family) {
  if (family == family_) return;
  family_ = std::move(family);
  if (textCache_) textCache_->clear();
}

// Built on first use. The eviction callback captures `this`, so the cache must stay with the
// painter that made it; evicted texts move to `retired_` and live until `runRetired`.
LabelPainter::TextCache& LabelPainter::textCache() {
  if (!textCache_) {
    textCache_ = std::make_unique<TextCache>(kTextCacheEntries, std::nullopt, TextCache::CostOf{},
                                             [this](const std::u16string&, const LaidOutTextPtr& text) {
                                               // A drawable of this frame may still hold it.
                                               retired_.push_back(text);
                                             });
  }
  return *textCache_;
}

// The list is moved to a local before its texts are released, so a destructor that retires
// something more appends to the empty member and not to the vector being cleared.
void LabelPainter::runRetired() {
  auto retired = std::move(retired_);
  retired_.clear();
  retired.clear();
}

// True while labels on screen may still change without new input: a pass was held back by the
// throttle, is being computed, or has answered and waits for the next `paint`.
bool LabelPainter::placementPending() const {
  return throttle_.throttled() || tracker_.inFlight() || tracker_.replyWaiting();
}

void LabelPainter::dropPendingPass() {
  // The throttle lets the next pass run at once.
  if (tracker_.dropPendingPass()) throttle_.reset();
}

// Forgets which labels were placed, drawn or fading, so the next frame starts without incumbents.
// The laid-out texts, pieces and glyph atlas stay, since they do not depend on placement.
void LabelPainter::reset() {
  fades_.clear();
  fallbacks_.clear();
  placedIds_.clear();
  drawnLast_.clear();
  drawnNow_.clear();
  memory_.clear();
  throttle_.reset();
  adoptedSittings_.clear();
  dropPendingPass();
}

void LabelPainter::dispose() {
  if (textCache_) textCache_->clear();
  pieces_.clear();
  rasters_.clear();
  atlas_.clear();
  // Comes last, so that texts handed to `retired_` while the cache is cleared are released as
  // well.
  runRetired();
}

double LabelPainter::zoomRangeOpacity(const ThemeLayer& layer, double zoom) {
  return labels::zoomRangeOpacity(layer.minzoom, layer.maxzoom, zoom);
}

// Negative when `a` is to be placed first. The layer index outranks incumbency: a newcomer of
// layer 7 goes before an incumbent of layer 3, while inside one layer the incumbent goes first.
// Sort keys and path distances use the total order because a NaN under plain `<` would break the
// ordering that `std::sort` requires. Both instances must be non-null.
int LabelPainter::byPlacementPriority(const PlacedSymbol& a, const PlacedSymbol& b) {
  const SymbolInstance& x = *a.instance;
  const SymbolInstance& y = *b.instance;
  if (x.layerIndex != y.layerIndex) return x.layerIndex > y.layerIndex ? -1 : 1;
  if (a.incumbent != b.incumbent) return a.incumbent ? -1 : 1;
  if (const int c = compareTotalOrder(x.sortKey, y.sortKey)) return c;
  if (x.sourceKey.z() != y.sourceKey.z()) return x.sourceKey.z() > y.sourceKey.z() ? -1 : 1;
  if (x.sourceKey.x() != y.sourceKey.x()) return x.sourceKey.x() < y.sourceKey.x() ? -1 : 1;
  if (x.sourceKey.y() != y.sourceKey.y()) return x.sourceKey.y() < y.sourceKey.y() ? -1 : 1;
  if (x.featureIndex != y.featureIndex) return x.featureIndex < y.featureIndex ? -1 : 1;
  if (x.anchorIndex != y.anchorIndex) return x.anchorIndex < y.anchorIndex ? -1 : 1;
  if (const int c = compareTotalOrder(x.pathDistance, y.pathDistance)) return c;
  if (a.order != b.order) return a.order < b.order ? -1 : 1;
  return 0;
}

// Reads the winners of the previous pass, so it has to run before `placedIds_` is cleared and
// before the sort that uses the flag.
void LabelPainter::flagIncumbents(std::vector<PlacedSymbol>& candidates) const {
  for (PlacedSymbol& c : candidates) c.incumbent = !c.ghostOnly && placedIds_.contains(c.id);
}

// When several copies of one label compete, gives the best position among them to the copy drawn
// last frame, so the label does not jump between tiles. With copies of one id at positions 2 and 6
// and the drawn one at 6, the two are swapped and the drawn copy is tried first. Copies are told
// apart by instance address, and the input must be sorted already.
void LabelPainter::promoteDrawnCopies(std::vector<PlacedSymbol>& sorted) const {
  if (drawnLast_.empty()) return;
  std::unordered_map<LabelId, std::size_t> firstOther;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const PlacedSymbol& c = sorted[i];
    if (c.ghostOnly) continue;
    const auto drawn = drawnLast_.find(c.id);
    if (drawn == drawnLast_.end()) continue;
    if (drawn->second == c.instance) {
      if (const auto other = firstOther.find(c.id); other != firstOther.end()) {
        std::swap(sorted[other->second], sorted[i]);
        firstOther.erase(other);
      }
    } else {
      firstOther.try_emplace(c.id, i);
    }
  }
}

// Keeps one copy for a label that has a fade but may not be drawn this frame. The copy drawn last
// time replaces whatever was noted; another copy is kept just when there is none yet.
void LabelPainter::recordFallback(const PlacedSymbol& candidate) {
  if (!fades_.isTracked(candidate.id)) return;
  const auto drawn = drawnLast_.find(candidate.id);
  if (drawn != drawnLast_.end() && drawn->second == candidate.instance) {
    fallbacks_.insert_or_assign(candidate.id, candidate);
  } else {
    fallbacks_.try_emplace(candidate.id, candidate);
  }
}

void LabelPainter::rememberDrops(const CollisionIndex& index, SittingPlacement& memory,
                                 const PlacementOutcome& outcome, bool hasText, bool hasIcon) const {
  // Redraws with a permissive index tell nothing about room, so they leave the memory as it is.
  // Within a pass the first outcome for a sitting counts.
  if (index.isPermissive() || memory.lastPass == passNumber_) return;
  memory.lastPass = passNumber_;
  memory.textDropped = hasText && !outcome.textPlaced;
  memory.iconDropped = hasIcon && !outcome.iconPlaced;
}

std::int64_t LabelPainter::glyphAtlasBytes() const {
  std::int64_t bytes = 0;
  for (int page = 0; page < atlas_.pageCount(); ++page) bytes += atlas_.pageImage(page).sizeInBytes();
  return bytes;
}

// Order matters throughout: settle where placement happens, choose and sort the candidates,
// prepare the winners, add the labels fading out, then make this frame's drawn copies the
// reference for the next.
std::vector<PlacedSymbol> LabelPainter::paint(Canvas& canvas, const std::vector<TileLabelInput>& tiles, Micros now,
                                              std::int64_t labelVersion, QSizeF size, double devicePixelRatio,
                                              double zoom, const std::shared_ptr<const SpriteAtlas>& sprites,
                                              const std::vector<PlacedSymbol>& placed) {
  const TimelineSection section("VT labels");
  runRetired();
  fades_.beginFrame(now);
  // A pass unanswered for a second (or from a clock that went back) is
  // given up, and this frame places here.
  bool dropped = false;
  if (tracker_.inFlight() && !tracker_.replyWaiting() && tracker_.isStale(now)) {
    dropPendingPass();
    dropped = true;
  }
  const bool onWorker = worker && worker->usable() && !dropped;
  bool fresh = false;
  std::optional<AdoptedPass> adoptedPass;
  if (!onWorker) {
    // Calls the tracker directly, so a pass abandoned here does not reset the throttle as the
    // painter's own `dropPendingPass` would.
    tracker_.dropPendingPass();
    fresh = throttle_.shouldPlace(labelVersion, kPlacementInterval, now, size);
  } else {
    if (tracker_.replyWaiting()) adoptedPass = tracker_.adopt();
    if (adoptedPass) {
      placedIds_.clear();
      adoptedSittings_ = adoptedPass->sittings;
      placedIds_.insert(adoptedPass->winners.begin(), adoptedPass->winners.end());
      // Points the label at the copy the worker placed, so the redraw branch below finds that copy
      // as the drawn one.
      for (const auto& [id, instance] : adoptedPass->drawnFrom) drawnLast_[id] = instance;
    }
    // A reply is adopted before the next pass is requested, so the incumbents sent along are the
    // newest winners. While a pass is in flight the throttle is not even asked.
    if (!tracker_.inFlight() && throttle_.shouldPlace(labelVersion, kPlacementInterval, now, size)) {
      const std::vector<std::int32_t> incumbents(placedIds_.begin(), placedIds_.end());
      tracker_.request(
          *worker, tiles, size, now, zoom,
          [this](std::int32_t id) -> const SymbolInstance* {
            const auto it = drawnLast_.find(id);
            return it == drawnLast_.end() ? nullptr : it->second;
          },
          incumbents,
          [this](const std::vector<SymbolInstance>& symbols) {
            return mirrorOf(symbols, [this](const SymbolInstance& s, bool withClusters) {
              return measureForMirror(s, withClusters);
            });
          });
    }
  }
  const bool adopted = adoptedPass.has_value();
  const bool placedFrame = fresh || adopted;
  if (placedFrame) ++placementGeneration_;
  memory_.beginFrame(placedFrame);
  // Styles are evaluated at the rounded zoom, so 12.3 becomes 12.25; the layer fades further down
  // use the exact zoom.
  const double evalZoom = placementZoom(zoom);
  CollisionIndex index = fresh ? CollisionIndex(size.width(), size.height()) : CollisionIndex::permissive();
  const auto before = [](const PlacedSymbol& a, const PlacedSymbol& b) { return byPlacementPriority(a, b) < 0; };

  std::vector<PlacedSymbol> order;
  order.reserve(placed.size());
  for (const PlacedSymbol& c : placed) {
    // Candidates without an instance or a layer are dropped here because the comparison and the
    // loops below dereference both unchecked.
    if (c.instance && c.instance->layer) order.push_back(c);
  }
  if (fresh) {
    // The sequence is fixed: flags need the old `placedIds_`, the sort needs the flags, the
    // promotion needs the sorted order, and the set may be emptied for the new winners after that.
    flagIncumbents(order);
    std::sort(order.begin(), order.end(), before);
    promoteDrawnCopies(order);
    placedIds_.clear();
    repeatAnchors_.clear();
    passNumber_ = ++passCounter;
  } else {
    // The last pass's labels, each from the copy that drew it last frame
    // when that copy is still here.
    std::vector<PlacedSymbol> taken, aside;
    std::unordered_set<LabelId> noted;
    for (PlacedSymbol& c : order) {
      if (c.ghostOnly || !placedIds_.contains(c.id)) {
        recordFallback(c);
        continue;
      }
      const auto drawn = drawnLast_.find(c.id);
      if (drawn != drawnLast_.end() && drawn->second == c.instance) {
        noted.insert(c.id);
        taken.push_back(std::move(c));
      } else {
        aside.push_back(std::move(c));
      }
    }
    // Whether the drawn copy is present is known after the full scan, as it may come later than
    // its siblings. If it was found, the others become fallbacks; if not, they all stay in and the
    // first that can be prepared is drawn.
    for (PlacedSymbol& c : aside) {
      if (noted.contains(c.id)) {
        recordFallback(c);
      } else {
        taken.push_back(std::move(c));
      }
    }
    std::sort(taken.begin(), taken.end(), before);
    order = std::move(taken);
  }

  std::vector<DrawableSymbol> drawables;
  bool fading = false;
  for (const PlacedSymbol& c : order) {
    if (c.ghostOnly) {
      recordFallback(c);
      continue;
    }
    // One copy per label: after a success the remaining copies are skipped. A copy that could not
    // be prepared leaves no entry, so the next one gets its turn.
    if (drawnNow_.contains(c.id)) continue;
    if (adopted) {
      // The worker's choices enter this painter's memory before `prepare` runs for the label. A
      // missing anchor leaves the remembered one in place, while the drop flags are overwritten.
      if (const auto it = adoptedSittings_.find(c.id); it != adoptedSittings_.end()) {
        SittingPlacement& sitting = memory_.sitting(c.id);
        if (it->second.anchor) sitting.anchor = it->second.anchor;
        sitting.textDropped = it->second.textDropped;
        sitting.iconDropped = it->second.iconDropped;
      }
    }
    std::optional<DrawableSymbol> drawable = prepare(c, index, sprites, size, evalZoom, zoom);
    if (!drawable) {
      recordFallback(c);
      continue;
    }
    drawnNow_[c.id] = c.instance;
    // Redraws leave the winners untouched, so a label that cannot be prepared for one frame
    // remains a winner for the next.
    if (fresh) placedIds_.insert(c.id);
    const double m = zoomRangeOpacity(*c.instance->layer, zoom);
    // Placed texts are noted under their repeat key with position and direction. Labels whose
    // layer has faded to 0 are left out, so unseen text is not noted.
    if (fresh && drawable->repeatKey && (drawable->text || drawable->curvedGlyphs) && m > 0) {
      repeatAnchors_[*drawable->repeatKey].push_back(
          {c.position, std::cos(c.angle), std::sin(c.angle), c.instance->path.get()});
    }
    double o = fades_.show(c.id);
    // A fade of 0.5 in a layer at 0.75 gives 0.375; a fade of 0 in a fully visible layer still
    // gives 0.125.
    drawable->opacity = placedOpacity(o, m);
    if (drawable->opacity < 1) fading = true;
    drawables.push_back(std::move(*drawable));
  }

  std::optional<CollisionIndex> permissive;
  // Labels on their way out are prepared again from their fallback copy, with an index of their
  // own so that they take no room from placed labels. One without a fallback is skipped, and so is
  // one whose opacity rounds down to 0, such as a fade of 0.1 at full zoom opacity.
  fades_.sweep(
      [&](LabelId id, double f) {
        const auto fallback = fallbacks_.find(id);
        if (fallback == fallbacks_.end()) return;
        const PlacedSymbol& c = fallback->second;
        const double z = zoomRangeOpacity(*c.instance->layer, zoom);
        if (z == 0) return;
        const double v = fadingOpacity(f, z);
        if (v == 0) return;
        if (!permissive) permissive.emplace(CollisionIndex::permissive());
        std::optional<DrawableSymbol> drawable = prepare(c, *permissive, sprites, size, evalZoom, zoom, false);
        if (!drawable) return;
        drawable->opacity = v;
        fading = true;
        drawables.push_back(std::move(*drawable));
        // Noted as drawn too, so that `recordFallback` prefers the same copy in the next frame
        // while the fade goes on.
        drawnNow_[id] = c.instance;
      },
      !placedFrame);

  fallbacks_.clear();
  // The swap makes this frame's copies the reference, and the clear leaves `drawnNow_` empty,
  // which the duplicate test in the loop above relies on.
  std::swap(drawnLast_, drawnNow_);
  drawnNow_.clear();
  adoptedSittings_.clear();
  return draw(canvas, drawables, fading, devicePixelRatio);
}

// Gathers the glyph ranges the symbols need and asks the source to load them. No value means there
// is nothing to wait for: no source, no shapeable text, or a source that returned no task.
std::optional<SharedFuture<bool>> LabelPainter::glyphsPending(const SymbolsPtr& symbols, double zoom) {
  if (!glyphs_ || !symbols) return std::nullopt;
  const double evalZoom = placementZoom(zoom);
  std::vector<std::string> stacks;
  // One flag per block of 256 UTF-16 units for each font stack. `stacks` beside it keeps the order
  // of first appearance, which the map would lose.
  std::map<std::string, std::vector<bool>> marked;
  for (const SymbolInstance& symbol : *symbols) {
    if (symbol.text.empty() || !symbol.layer || !symbol.glyphShapeable()) continue;
    const EvalContext context = symbol.evalContext(evalZoom);
    std::u16string joined;
    for (const std::u16string& font : symbol.layer->textFont.eval(context)) {
      if (!joined.empty()) joined += u',';
      joined += font;
    }
    const std::string stack = QString::fromStdU16String(joined).toStdString();
    auto [it, added] = marked.try_emplace(stack, std::vector<bool>(256, false));
    if (added) stacks.push_back(stack);
    // The unit 0x0431 is 1073, so it marks block 4, which is requested below as the range starting
    // at 1024. A 16-bit unit cannot exceed block 255.
    for (const char16_t c : symbol.text) it->second[c / 256] = true;
  }
  std::vector<GlyphSource::Range> ranges;
  for (const std::string& stack : stacks) {
    const std::vector<bool>& ranges256 = marked[stack];
    for (int r = 0; r < 256; ++r) {
      if (ranges256[static_cast<std::size_t>(r)]) ranges.emplace_back(stack, r * 256);
    }
  }
  if (ranges.empty()) return std::nullopt;
  // Loading ranges is the source's cache at work, not a change of the style.
  auto loading = std::const_pointer_cast<GlyphSource>(glyphs_)->ensure(ranges);
  if (!loading) return std::nullopt;
  SharedPromise<bool> promise;
  completeFrom(settled(std::move(*loading)), promise);
  return promise.future();
}

// Lays out texts ahead of painting in slices. The result is the index to pass as `start` next
// time, or the symbol count when done.
std::size_t LabelPainter::prewarm(const SymbolsPtr& symbols, std::size_t start,
                                  const std::function<bool()>& shouldYield, double zoom) {
  const TimelineSection section("VT label prewarm");
  if (!symbols) return 0;
  const double evalZoom = placementZoom(zoom);
  for (std::size_t i = start; i < symbols->size(); ++i) {
    // The first symbol of a slice is handled without asking, so repeated calls advance even if
    // `shouldYield` keeps returning true.
    if (i > start && shouldYield && shouldYield()) return i;
    const SymbolInstance& symbol = (*symbols)[i];
    if (symbol.text.empty() || !symbol.layer) continue;
    SymbolThemeLayer& layer = *symbol.layer;
    const EvalContext context = symbol.evalContext(evalZoom);
    // Invisible text is skipped unless an icon is fitted to it, because the icon then still needs
    // the text's size.
    const bool fits = symbol.icon && layer.iconTextFit.eval(context) != u"none";
    if (!fits && !(layer.textOpacity.eval(context) > 0)) continue;
    double size = layer.textSize.eval(context);
    // Written so that a NaN size is skipped like one below 1.
    if (!(size >= 1)) continue;
    size = std::min(size, 96.0);
    SymbolRules& rules = rules_.rulesFor(layer, symbol.layerIndex, evalZoom);
    const LaidOutTextPtr text = lookupText(symbol, context, rules.baseJustify(context), size);
    if (!text) continue;
    if (symbol.alongLine) {
      // The pieces a curved paragraph label is drawn from.
      if (text->paragraph() && symbol.curveSafe() && symbol.path) {
        for (const TextCluster& cluster : text->clusters()) pieces_.piece(cluster, *text->paragraph(), text->styleKey());
      }
      continue;
    }
    if (layer.textJustify.eval(context) != u"auto") continue;
    // Which candidate anchor will win is not known yet, so the justification of each is asked for.
    if (const auto candidates = variableAnchors_.of(layer, context)) {
      for (const AnchorOffset& candidate : *candidates) text->justified(justifyFor(u"auto", candidate.anchor));
    } else {
      text->justified(justifyFor(u"auto", layer.textAnchor.eval(context)));
    }
  }
  return symbols->size();
}

void LabelPainter::mirror(const SymbolsPtr& symbols) {
  const TimelineSection section("VT label mirror");
  if (!worker || worker->disposed() || worker->failed() || !symbols || symbols->empty()) return;
  // The callback holds `symbols` by reference, so it must run before this method returns.
  worker->mirror(symbols, [this, &symbols] {
    return mirrorOf(*symbols, [this](const SymbolInstance& s, bool withClusters) {
      return measureForMirror(s, withClusters);
    });
  });
}

// Reads the text cache and lays out nothing itself: a symbol without a style memo or a cached text
// yields no value. Clusters are copied just on request.
std::optional<TextMeasurement> LabelPainter::measureForMirror(const SymbolInstance& symbol, bool withClusters) {
  if (!symbol.styleMemo || !textCache_) return std::nullopt;
  const std::optional<LaidOutTextPtr> text = textCache_->get(symbol.styleMemo->cacheKey);
  if (!text || !*text) return std::nullopt;
  TextMeasurement measured{QSizeF((*text)->width(), (*text)->height()), {}};
  if (withClusters) measured.clusters = (*text)->clusters();
  return measured;
}

// The returned pointer owns nothing, as it is built on an empty `shared_ptr`; null means that no
// pass is running or the text was not measured.
TextShapePtr LabelPainter::measuredText(const SymbolInstance& symbol) const {
  const MeasuredText* text = measured_ ? measured_->find(&symbol) : nullptr;
  // The pass's measured texts outlive its drawables.
  return text ? TextShapePtr(std::shared_ptr<void>(), text) : nullptr;
}

// The worker's counterpart of a fresh pass in `paint`, without fades or drawing. Incumbents and
// drawn copies come from the input, and the winners go back with their copy's `order`, anchor and
// drop flags.
std::vector<WorkerWinner> LabelPainter::placeForWorker(const WorkerPassInput& pass,
                                                       const std::shared_ptr<const SpriteAtlas>& icons) {
  ++placementGeneration_;
  memory_.beginFrame(true);
  const double evalZoom = placementZoom(pass.styleZoom);
  CollisionIndex index(pass.size.width(), pass.size.height());
  // Seeded with the incumbents for `flagIncumbents` alone; it is emptied below before the new
  // winners are collected.
  placedIds_ = std::unordered_set<LabelId>(pass.incumbents.begin(), pass.incumbents.end());
  drawnLast_.clear();
  std::vector<PlacedSymbol> order;
  order.reserve(pass.candidates.size());
  for (const PlacedSymbol& c : pass.candidates) {
    if (c.instance && c.instance->layer) order.push_back(c);
  }
  if (!pass.drawnCopies.empty()) {
    const std::unordered_set<std::int32_t> copies(pass.drawnCopies.begin(), pass.drawnCopies.end());
    for (const PlacedSymbol& c : order) {
      // Drawn copies arrive as `order` numbers and are turned back into the instances of this
      // pass, which `promoteDrawnCopies` compares by address.
      if (copies.contains(c.order)) drawnLast_[c.id] = c.instance;
    }
  }
  flagIncumbents(order);
  std::sort(order.begin(), order.end(),
            [](const PlacedSymbol& a, const PlacedSymbol& b) { return byPlacementPriority(a, b) < 0; });
  promoteDrawnCopies(order);
  placedIds_.clear();
  repeatAnchors_.clear();
  passNumber_ = ++passCounter;

  // Resets `measured_` on leaving the method, also by an exception, so it does not keep pointing
  // into a finished pass.
  struct MeasuredScope {
    const MeasuredTexts*& slot;
    ~MeasuredScope() { slot = nullptr; }
  } scope{measured_};
  measured_ = &pass.measured;
  std::vector<WorkerWinner> winners;
  for (const PlacedSymbol& c : order) {
    if (c.ghostOnly || placedIds_.contains(c.id)) continue;
    std::optional<DrawableSymbol> drawable = prepare(c, index, icons, pass.size, evalZoom, pass.styleZoom);
    if (!drawable) continue;
    placedIds_.insert(c.id);
    if (drawable->repeatKey && (drawable->text || drawable->curvedGlyphs) &&
        zoomRangeOpacity(*c.instance->layer, pass.styleZoom) > 0) {
      repeatAnchors_[*drawable->repeatKey].push_back(
          {c.position, std::cos(c.angle), std::sin(c.angle), c.instance->path.get()});
    }
    const SittingPlacement* sitting = memory_.lookup(c.id);
    winners.push_back({c.id, c.order, sitting ? sitting->anchor : std::nullopt, sitting && sitting->textDropped,
                       sitting && sitting->iconDropped});
  }
  // The instances belong to this pass's candidates, so no pointers to them are kept between
  // passes.
  drawnLast_.clear();
  return winners;
}

namespace {

// The worker thread's placement: a painter of its own, touched by that
// thread only, over the installed theme copy and icon table.
class PainterPlacer final : public WorkerPlacer {
 public:
  PainterPlacer(std::shared_ptr<Theme> theme, std::shared_ptr<const SpriteAtlas> icons)
      : theme_(std::move(theme)), icons_(std::move(icons)) {}
  std::vector<WorkerWinner> place(const WorkerPassInput& pass) override {
    return painter_.placeForWorker(pass, icons_);
  }

 private:
  // Held to keep the theme alive as long as the painter; `painter_` is declared last and therefore
  // destroyed first.
  std::shared_ptr<Theme> theme_;
  std::shared_ptr<const SpriteAtlas> icons_;
  LabelPainter painter_;
};

}  // namespace

// The function captures nothing of a painter; the placer and its own painter come into being when
// it is called.
WorkerPlacerFactory LabelPainter::workerPlacerFactory() {
  return [](std::shared_ptr<Theme> theme, std::shared_ptr<const SpriteAtlas> icons) -> std::unique_ptr<WorkerPlacer> {
    return std::make_unique<PainterPlacer>(std::move(theme), std::move(icons));
  };
}

std::size_t LabelPainter::RepeatKeyHash::operator()(const RepeatKey& key) const {
  const std::size_t a = std::hash<std::string>()(key.source);
  const std::size_t b = std::hash<std::string>()(key.sourceLayer);
  const std::size_t c = std::hash<std::u16string>()(key.text);
  // The differing multipliers make the position of a part count: under plain XOR an equal source
  // and source layer would cancel each other out.
  return a ^ (b * 0x9E3779B97F4A7C15ULL) ^ (c * 0xC2B2AE3D27D4EB4FULL);
}

}  // namespace tilevane::labels
