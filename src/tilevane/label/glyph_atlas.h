#pragma once
// Rasterised glyphs kept in at most six 1024 x 1024 page images, so labels
// can be drawn as sprites cut out of them. A caller reserves a cell of a size
// under a key with a function that draws its content; cells placed since the
// last flush are drawn onto their page image by flush(). Pages are shelf
// packers; when all six are full, the least recently used page not used in
// the current frame is emptied in place. A key is a name with a number the
// caller packs (a font stack with a code point and size, a piece of text
// with its size), so different contents never share a cell. UI thread only.
//
//   atlas.beginFrame();
//   auto cell = atlas.reserve(key, w, h, [&](Canvas& c) { drawGlyph(c); });
//   atlas.flush();
//   if (cell) draw(atlas.pageImage(cell->page), cell->rect);
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QRect>

#include "tilevane/render/canvas/canvas.h"

namespace tilevane::labels {

struct GlyphAtlasCell {
  int page = 0;
  QRect rect;  // the content, inside its 1-pixel border
  friend bool operator==(const GlyphAtlasCell&, const GlyphAtlasCell&) = default;
};

// The identity of a cell; the hash is computed once.
class AtlasKey {
 public:
  AtlasKey(std::u16string name, std::uint64_t code);

  const std::u16string& name() const { return name_; }
  std::uint64_t code() const { return code_; }
  std::size_t hash() const { return hash_; }
  friend bool operator==(const AtlasKey& a, const AtlasKey& b) {
    return a.hash_ == b.hash_ && a.code_ == b.code_ && a.name_ == b.name_;
  }

 private:
  std::u16string name_;
  std::uint64_t code_;
  std::size_t hash_;
};

struct AtlasKeyHash {
  std::size_t operator()(const AtlasKey& key) const noexcept { return key.hash(); }
};

class GlyphAtlas {
 public:
  using Key = AtlasKey;
  using Draw = std::function<void(Canvas&)>;
  static constexpr int kPageSize = 1024;
  static constexpr int kMaxPages = 6;

  void beginFrame() { ++frame_; }
  // The key's cell or none; a found cell's page counts as used this frame.
  std::optional<GlyphAtlasCell> lookup(const Key& key);
  // The key's cell, or a new one whose drawing waits for flush(); none when
  // the content is over 1022 pixels on a side or no page has room and all
  // were used this frame.
  std::optional<GlyphAtlasCell> reserve(const Key& key, int width, int height, Draw draw);
  // Draws every page with pending cells into a new page image.
  void flush();
  // Drops every page and cell; the frame and generation keep counting.
  void clear();
  // Protects a page from eviction this frame (for cells a caller cached).
  void markUsed(int page);

  const QImage& pageImage(int page) const;
  int pageCount() const { return static_cast<int>(pages_.size()); }
  std::int64_t frame() const { return frame_; }
  // Advanced by every eviction and clear: cells cached outside the atlas are
  // valid only for the generation they were got in.
  std::int64_t generation() const { return generation_; }

 private:
  struct Pending {
    QPoint offset;
    Draw draw;
  };
  struct Page {
    QImage image;  // null until the first flush
    int cursorX = 0;
    int shelfY = 0;
    int rowHeight = 0;
    std::int64_t lastUsedFrame = 0;
    std::vector<Key> keys;
    std::vector<Pending> pending;
  };

  std::optional<GlyphAtlasCell> place(int page, const Key& key, int width, int height, Draw& draw);
  void evict(int page);

  std::vector<Page> pages_;
  std::unordered_map<Key, GlyphAtlasCell, AtlasKeyHash> cells_;
  std::int64_t frame_ = 0;
  std::int64_t generation_ = 0;
};

}  // namespace tilevane::labels
