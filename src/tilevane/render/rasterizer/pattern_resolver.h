#pragma once
// Cuts pattern images out of a sprite sheet on first use and keeps them (a
// missing name is remembered too) until dispose(). The icon's rectangle comes
// from the sprite index, outside data: it is cut to the sheet and refused
// beyond kMaxPatternSide pixels a side, so a broken index cannot make the
// resolver read outside the sheet or allocate without bound.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <QImage>

#include "tilevane/style/sprite_atlas.h"

namespace tilevane {

class PatternResolver {
 public:
  static constexpr int kMaxPatternSide = 1024;

  explicit PatternResolver(std::shared_ptr<const SpriteAtlas> sheet);

  // The image of that icon, nullopt for an unknown, empty or oversized icon
  // and after dispose().
  std::optional<QImage> imageFor(const std::string& name);
  double pixelRatio() const { return sheet_ ? sheet_->pixelRatio() : 1; }
  void dispose();
  bool disposed() const { return disposed_; }
  // How many times the sheet has been searched (a cached answer searches not).
  int lookups() const { return lookups_; }

 private:
  std::shared_ptr<const SpriteAtlas> sheet_;
  std::map<std::string, std::optional<QImage>, std::less<>> cache_;
  bool disposed_ = false;
  int lookups_ = 0;
};

}  // namespace tilevane
