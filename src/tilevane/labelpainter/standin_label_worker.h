#pragma once
// Stand-in for the label worker until it lands: it records what the layer
// installs and mirrors and never answers a pass, so every frame places its
// labels on the UI thread. The painter and the layer call it exactly where
// they will call the real one.
#include <memory>

#include "tilevane/render/tile/tile_extras.h"
#include "tilevane/style/sprite_atlas.h"
#include "tilevane/style/theme.h"

namespace tilevane::standin {

class LabelWorker {
 public:
  void install(std::shared_ptr<const Theme> theme, std::shared_ptr<const SpriteAtlas> icons);
  void mirror(const SymbolsPtr& symbols);
  void dispose() { disposed_ = true; }

  // Never ready: no pass is ever sent to it.
  bool ready() const { return false; }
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

}  // namespace tilevane::standin
