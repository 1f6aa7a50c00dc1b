/*
 * Packs cells into shelves on a few page images and postpones their drawing. A reservation returns
 * a known cell or tries the pages in order, then a new page, then one emptied of its cells; the
 * drawing function waits on the page until flush() runs it. The frame counter, stamped on a page
 * at lookup and placement, decides which page may be emptied.
 */
#include "tilevane/label/glyph_atlas.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "tilevane/render/canvas/raster_canvas.h"

namespace tilevane::labels {

namespace {
constexpr int kBorder = 1;
}  // namespace

// Members initialise in declaration order, so hash_ is computed from name_ after the argument was
// moved into it; keep hash_ declared last.
AtlasKey::AtlasKey(std::u16string name, std::uint64_t code)
    : name_(std::move(name)),
      code_(code),
      hash_(std::hash<std::u16string>()(name_) ^ (std::hash<std::uint64_t>()(code_) * 0x9E3779B97F4A7C15ull)) {}

std::optional<GlyphAtlasCell> GlyphAtlas::lookup(const Key& key) {
  auto it = cells_.find(key);
  if (it == cells_.end()) return std::nullopt;
  pages_[static_cast<std::size_t>(it->second.page)].lastUsedFrame = frame_;
  return it->second;
}

std::optional<GlyphAtlasCell> GlyphAtlas::reserve(const Key& key, int width, int height, Draw draw) {
  if (auto existing = lookup(key)) return existing;
  if (width < 0 || height < 0) return std::nullopt;
  // Content of 1022 pixels plus two borders fills a page of 1024 exactly.
  const int w = width + 2 * kBorder, h = height + 2 * kBorder;
  if (w > kPageSize || h > kPageSize) return std::nullopt;
  for (int i = 0; i < pageCount(); ++i) {
    // place() moves from draw only on success, so a page without room leaves it intact for the
    // next.
    if (auto cell = place(i, key, w, h, draw)) return cell;
  }
  if (pageCount() < kMaxPages) {
    pages_.emplace_back();
    return place(pageCount() - 1, key, w, h, draw);
  }
  int victim = -1;
  std::int64_t oldest = std::numeric_limits<std::int64_t>::max();
  for (int i = 0; i < pageCount(); ++i) {
    const std::int64_t used = pages_[static_cast<std::size_t>(i)].lastUsedFrame;
    // Cells handed out this frame must keep their pixels, so their pages are passed over.
    if (used != frame_ && used < oldest) {
      oldest = used;
      victim = i;
    }
  }
  if (victim < 0) return std::nullopt;
  evict(victim);
  return place(victim, key, w, h, draw);
}

std::optional<GlyphAtlasCell> GlyphAtlas::place(int index, const Key& key, int w, int h, Draw& draw) {
  Page& page = pages_[static_cast<std::size_t>(index)];
  if (page.cursorX + w > kPageSize) {
    // The new shelf stays even when the cell then does not fit.
    page.shelfY += page.rowHeight;
    page.cursorX = 0;
    page.rowHeight = 0;
  }
  if (page.shelfY + h > kPageSize) return std::nullopt;
  // With cursorX 20 and 10 pixels of content, w is 12: the rect starts at 21 and the cursor moves
  // on to 32.
  const GlyphAtlasCell cell{index, QRect(page.cursorX + kBorder, page.shelfY + kBorder, w - 2 * kBorder,
                                         h - 2 * kBorder)};
  page.cursorX += w;
  page.rowHeight = std::max(page.rowHeight, h);
  page.keys.push_back(key);
  page.pending.push_back({cell.rect.topLeft(), std::move(draw)});
  page.lastUsedFrame = frame_;
  cells_[key] = cell;
  return cell;
}

void GlyphAtlas::evict(int index) {
  ++generation_;
  Page& page = pages_[static_cast<std::size_t>(index)];
  for (const Key& key : page.keys) cells_.erase(key);
  // Resetting in place keeps the indices of the other pages, which cells store; draws still
  // waiting here are dropped too.
  page = Page();
}

void GlyphAtlas::flush() {
  for (Page& page : pages_) {
    if (page.pending.empty()) continue;
    // The image is as tall as its shelves: one at 40 with a row height of 18 needs 58 rows.
    const int height = std::max(std::min(page.shelfY + page.rowHeight, kPageSize), 1);
    if (page.image.height() != height) {
      // The page grew: its rows so far on a clear image of the new height.
      // Memsets and row copies, never Qt's fill or blends of a page's
      // megabytes (which it hands to its thread pool).
      QImage image(kPageSize, height, QImage::Format_ARGB32_Premultiplied);
      clearToTransparent(image);
      const int rows = page.image.isNull() ? 0 : std::min(page.image.height(), height);
      const auto rowBytes = static_cast<std::size_t>(std::min(image.bytesPerLine(), page.image.bytesPerLine()));
      for (int y = 0; y < rows; ++y) std::memcpy(image.scanLine(y), page.image.constScanLine(y), rowBytes);
      page.image = std::move(image);
    }
    {
      // New cells go onto the page as it is; a frame's sprite batches that
      // still share its pixels keep theirs (the painter detaches the page).
      RasterCanvas canvas(page.image);
      for (Pending& p : page.pending) {
        // Restoring undoes the translation, which would otherwise add up from cell to cell.
        canvas.save();
        canvas.translate(p.offset.x(), p.offset.y());
        if (p.draw) p.draw(canvas);
        canvas.restore();
      }
    }
    page.pending.clear();
  }
}

void GlyphAtlas::clear() {
  ++generation_;
  pages_.clear();
  cells_.clear();
}

void GlyphAtlas::markUsed(int page) {
  if (page >= 0 && page < pageCount()) pages_[static_cast<std::size_t>(page)].lastUsedFrame = frame_;
}

const QImage& GlyphAtlas::pageImage(int page) const {
  static const QImage kNone;
  if (page < 0 || page >= pageCount()) return kNone;
  // The reference points into pages_, so adding a page or clearing may leave it dangling.
  return pages_[static_cast<std::size_t>(page)].image;
}

}  // namespace tilevane::labels
