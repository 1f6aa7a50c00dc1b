#pragma once
// A style's sprite: the sheet image and the icons its JSON index names.
// parseIndex never fails: entries it cannot read are passed over.
//
//   auto sprites = SpriteAtlas::parseIndex(indexJson);
//   SpriteAtlas atlas(decodeSpriteSheet(pngBytes), std::move(sprites), 2, url);
//   atlas = padSpriteSheet(atlas);  // every icon gets a 2-pixel transparent border
#include <optional>
#include <string>
#include <string_view>
#include <map>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <nlohmann/json_fwd.hpp>

namespace tilevane {

struct SpriteContent {
  double left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const SpriteContent&, const SpriteContent&) = default;
};

using SpriteRanges = std::vector<std::pair<double, double>>;

// One icon of a sheet, in sheet pixels.
struct Sprite {
  double x = 0, y = 0, width = 0, height = 0;
  double pixelRatio = 1;
  // A signed-distance-field mask to be tinted.
  bool sdf = false;
  std::optional<SpriteRanges> stretchX;
  std::optional<SpriteRanges> stretchY;
  std::optional<SpriteContent> content;

  QRectF sourceRect() const { return QRectF(x, y, width, height); }
  Sprite withPosition(double newX, double newY) const {
    Sprite copy = *this;
    copy.x = newX;
    copy.y = newY;
    return copy;
  }
  friend bool operator==(const Sprite&, const Sprite&) = default;
};

// Icons by name in index order (a later entry of a name replaces the earlier
// one in place).
using SpriteMap = std::vector<std::pair<std::string, Sprite>>;

class SpriteAtlas {
 public:
  SpriteAtlas() = default;
  SpriteAtlas(QImage image, SpriteMap sprites, double pixelRatio, std::string url);

  static SpriteMap parseIndex(const nlohmann::ordered_json& index);

  const QImage& image() const { return image_; }
  const SpriteMap& sprites() const { return sprites_; }
  // 2 for the "@2x" sheet, 1 for the plain one.
  double pixelRatio() const { return pixelRatio_; }
  const std::string& url() const { return url_; }
  // The icon of that name; nullptr when the index has none.
  const Sprite* operator[](std::string_view name) const;

 private:
  QImage image_;
  SpriteMap sprites_;
  std::map<std::string, std::size_t, std::less<>> byName_;  // positions in sprites_
  double pixelRatio_ = 1;
  std::string url_;
};

}  // namespace tilevane
