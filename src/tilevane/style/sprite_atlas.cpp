/*
 * Reads a sprite index into a list of named icons and looks icons up by name. parseIndex() checks
 * each entry's members one at a time: without a numeric position and size the entry is skipped,
 * while a bad optional member merely falls back to its default. The constructor then maps names to
 * positions in the list, which operator[] uses.
 */
#include "tilevane/style/sprite_atlas.h"

#include <nlohmann/json.hpp>

namespace tilevane {

namespace {

using Json = nlohmann::ordered_json;

// One malformed pair discards the whole list, so a stretch is either complete or absent.
std::optional<SpriteRanges> ranges(const Json* value) {
  if (!value || !value->is_array() || value->empty()) return std::nullopt;
  SpriteRanges out;
  for (const auto& pair : *value) {
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number() || !pair[1].is_number()) return std::nullopt;
    const double start = pair[0].get<double>();
    const double end = pair[1].get<double>();
    // Written as a negated test so that NaN is rejected too; an empty range such as [4, 4] is
    // allowed.
    if (!(end >= start)) return std::nullopt;
    out.emplace_back(start, end);
  }
  return out;
}

std::optional<SpriteContent> content(const Json* value) {
  if (!value || !value->is_array() || value->size() != 4) return std::nullopt;
  for (const auto& item : *value) {
    if (!item.is_number()) return std::nullopt;
  }
  SpriteContent box{(*value)[0].get<double>(), (*value)[1].get<double>(), (*value)[2].get<double>(),
                    (*value)[3].get<double>()};
  if (!(box.right >= box.left) || !(box.bottom >= box.top)) return std::nullopt;
  return box;
}

// The pointer refers into the object and is valid only as long as that object is.
const Json* member(const Json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

}  // namespace

SpriteAtlas::SpriteAtlas(QImage image, SpriteMap sprites, double pixelRatio, std::string url)
    : image_(std::move(image)), sprites_(std::move(sprites)), pixelRatio_(pixelRatio), url_(std::move(url)) {
  // Positions rather than pointers are stored, so they stay right when an atlas is copied or
  // moved. For a repeated name, emplace keeps the first position.
  for (std::size_t i = 0; i < sprites_.size(); ++i) byName_.emplace(sprites_[i].first, i);
}

const Sprite* SpriteAtlas::operator[](std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &sprites_[it->second].second;
}

SpriteMap SpriteAtlas::parseIndex(const Json& index) {
  SpriteMap out;
  if (!index.is_object()) return out;
  std::unordered_map<std::string, std::size_t> positions;
  for (const auto& [name, value] : index.items()) {
    if (!value.is_object()) continue;
    const Json* x = member(value, "x");
    const Json* y = member(value, "y");
    const Json* width = member(value, "width");
    const Json* height = member(value, "height");
    if (!x || !y || !width || !height || !x->is_number() || !y->is_number() || !width->is_number() ||
        !height->is_number()) {
      continue;
    }
    Sprite sprite;
    sprite.x = x->get<double>();
    sprite.y = y->get<double>();
    sprite.width = width->get<double>();
    sprite.height = height->get<double>();
    const Json* ratio = member(value, "pixelRatio");
    sprite.pixelRatio = ratio && ratio->is_number() ? ratio->get<double>() : 1;
    const Json* sdf = member(value, "sdf");
    sprite.sdf = sdf && sdf->is_boolean() && sdf->get<bool>();
    sprite.stretchX = ranges(member(value, "stretchX"));
    sprite.stretchY = ranges(member(value, "stretchY"));
    sprite.content = content(member(value, "content"));
    // A name seen before keeps its place in the list and takes the newer data.
    auto [it, inserted] = positions.emplace(name, out.size());
    if (inserted) out.emplace_back(name, std::move(sprite));
    else out[it->second].second = std::move(sprite);
  }
  return out;
}

}  // namespace tilevane
