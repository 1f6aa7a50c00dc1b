/*
 * Keeps the label pipeline callable while it draws nothing: layout yields no symbols and paint
 * only counts its calls, while the theme, icons and glyphs handed over are stored.
 */
#include "tilevane/layer/standin_label_painter.h"

namespace tilevane::standin {

SymbolsPtr SymbolLayouter::layout(const DisplayTileData&, bool, const Theme&, double) { return nullptr; }

bool SymbolLayouter::anySymbolLayerCovers(const Theme& theme, bool tileLabels, double zoom) {
  for (const auto& layer : theme.layers()) {
    if (layer->type() != ThemeLayerType::symbol) continue;
    // Tile labels need the exact zoom inside [minzoom, maxzoom); otherwise a layer that starts
    // before the next whole step also counts. At zoom 10, a minzoom of 10.5 passes only the second
    // test, and a minzoom of 11 passes neither.
    const bool covers = tileLabels ? layer->minzoom <= zoom && zoom < layer->maxzoom
                                   : layer->minzoom < zoom + 1 && zoom < layer->maxzoom;
    if (covers) return true;
  }
  return false;
}

void LabelWorker::install(std::shared_ptr<const Theme> theme, std::shared_ptr<const SpriteAtlas> icons) {
  // Goes up on every install, even when the same theme and icons are passed again.
  ++installGeneration_;
  theme_ = std::move(theme);
  icons_ = std::move(icons);
}

void LabelWorker::mirror(const SymbolsPtr&) {}

std::unique_ptr<LabelWorker> createLabelWorker() { return std::make_unique<LabelWorker>(); }

void LabelPainter::setGlyphs(std::shared_ptr<const GlyphSource> glyphs) { glyphs_ = std::move(glyphs); }

std::vector<PlacedSymbol> LabelPainter::paint(QPainter&, const std::vector<TileLabelInput>&, orvanta::Instant,
                                              std::uint64_t, QSizeF, double, double, const SpriteAtlas*,
                                              const std::vector<PlacedSymbol>&) {
  ++paints_;
  return {};
}

// No future is returned, so a caller has nothing to wait for.
std::optional<SharedFuture<bool>> LabelPainter::glyphsPending(const SymbolsPtr&, double) { return std::nullopt; }

// Reports the whole symbol count at once, without using the other arguments.
std::size_t LabelPainter::prewarm(const SymbolsPtr& symbols, std::size_t, const std::function<bool()>&, double) {
  return SymbolLayouter::count(symbols);
}

void LabelPainter::mirror(const SymbolsPtr& symbols) {
  if (worker && !worker->disposed() && symbols && !symbols->empty()) worker->mirror(symbols);
}

}  // namespace tilevane::standin
