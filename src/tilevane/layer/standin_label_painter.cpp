#include "tilevane/layer/standin_label_painter.h"

namespace tilevane::standin {

std::optional<std::vector<std::size_t>> drawnLabels(const LabelIds& ids,
                                                    const std::unordered_set<std::int32_t>& drawn) {
  if (ids.empty()) return std::nullopt;
  std::vector<std::size_t> indexes;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (drawn.count(ids[i])) indexes.push_back(i);
  }
  if (indexes.size() == ids.size()) return std::nullopt;
  return indexes;
}

void LabelWorker::install(std::shared_ptr<const Theme> theme, std::shared_ptr<const SpriteAtlas> icons) {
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

std::optional<SharedFuture<bool>> LabelPainter::glyphsPending(const SymbolsPtr&, double) { return std::nullopt; }

std::size_t LabelPainter::prewarm(const SymbolsPtr& symbols, std::size_t, const std::function<bool()>&, double) {
  return symbols ? symbols->size() : 0;
}

void LabelPainter::mirror(const SymbolsPtr& symbols) {
  if (worker && !worker->disposed() && symbols && !symbols->empty()) worker->mirror(symbols);
}

}  // namespace tilevane::standin
