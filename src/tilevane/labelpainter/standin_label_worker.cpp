/*
 * Keeps the latest theme and icons it was given, counts the installs and ignores mirrored symbols.
 */
#include "tilevane/labelpainter/standin_label_worker.h"

namespace tilevane::standin {

void LabelWorker::install(std::shared_ptr<const Theme> theme, std::shared_ptr<const SpriteAtlas> icons) {
  ++installGeneration_;
  theme_ = std::move(theme);
  icons_ = std::move(icons);
}

void LabelWorker::mirror(const SymbolsPtr&) {}

std::unique_ptr<LabelWorker> createLabelWorker() { return std::make_unique<LabelWorker>(); }

}  // namespace tilevane::standin
