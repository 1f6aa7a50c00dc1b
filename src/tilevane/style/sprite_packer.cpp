/*
 * Decodes sheet images and lays icons out again with a transparent border around each. Re-packing
 * runs in stages: sprite rectangles are rounded out to whole-pixel cells, the cells are placed on
 * shelves, their pixels are copied into a zeroed buffer, and the sprites are moved to their new
 * positions. The input atlas is never modified, so any stage that finds the work impossible or
 * needless can return it unchanged.
 */
#include "tilevane/style/sprite_packer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include <QBuffer>
#include <QImageReader>

namespace tilevane {

namespace {

// Transparent pixels around each icon on the re-packed sheet.
constexpr int kBorder = 2;

// The rectangle is in whole sheet pixels and may reach past the sheet's edges. The packed position
// is that of the icon's own corner, inside the border.
struct Cell {
  int left = 0, top = 0, width = 0, height = 0;
  int packedX = 0, packedY = 0;
};

}  // namespace

QImage decodeSpriteSheet(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // The limit is given in megabytes, so the shift turns kMaxSheetBytes into 128. It also covers
  // images whose size the reader cannot tell in advance, for which the test below is skipped.
  reader.setAllocationLimit(static_cast<int>(kMaxSheetBytes >> 20));
  const QSize size = reader.size();
  // Multiplied as size_t because the product could overflow int. A sheet of 8192 x 4096 pixels
  // comes to exactly the limit and passes.
  if (size.isValid() &&
      static_cast<std::size_t>(size.width()) * static_cast<std::size_t>(size.height()) * 4 > kMaxSheetBytes) {
    throw SpriteSheetError("sprite sheet of " + std::to_string(size.width()) + "x" + std::to_string(size.height()) +
                           " pixels is too large");
  }
  QImage image = reader.read();
  if (image.isNull()) throw SpriteSheetError("sprite sheet does not decode: " + reader.errorString().toStdString());
  return image;
}

namespace {
// Both overloads depend on this before touching pixels, since they read width * height * 4 bytes:
// an image of 3 x 2 needs exactly 24. The sign test comes first because a negative side would turn
// into a huge unsigned number.
void requireRgbaSize(const QByteArray& bytes, int width, int height) {
  if (width <= 0 || height <= 0 ||
      static_cast<std::size_t>(bytes.size()) != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    throw SpriteSheetError("raw pixels do not match " + std::to_string(width) + "x" + std::to_string(height));
  }
}
}  // namespace

QImage decodeRgbaPixels(QByteArray&& bytes, int width, int height) {
  requireRgbaSize(bytes, width, height);
  // Moved to the heap because the image points into these bytes and may outlive this call. The
  // cleanup function deletes them once the last copy of the image sharing them is gone.
  auto* owner = new QByteArray(std::move(bytes));
  // The only owner: data() does not copy.
  auto* data = reinterpret_cast<uchar*>(owner->data());
  QImage image(data, width, height, static_cast<qsizetype>(width) * 4, QImage::Format_RGBA8888_Premultiplied,
               [](void* buffer) { delete static_cast<QByteArray*>(buffer); }, owner);
  // A null image has not taken over the buffer and will not run the cleanup function, so it is
  // freed here.
  if (image.isNull()) {
    delete owner;
    throw SpriteSheetError("image of " + std::to_string(width) + "x" + std::to_string(height) +
                           " pixels cannot be made");
  }
  return image;
}

QImage decodeRgbaPixels(const QByteArray& bytes, int width, int height) {
  requireRgbaSize(bytes, width, height);
  QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
  if (image.isNull()) throw SpriteSheetError("image of " + std::to_string(width) + "x" + std::to_string(height) +
                                             " pixels cannot be allocated");
  const auto rowBytes = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    // Copied row by row through scanLine(), so the image's own row stride does not matter.
    std::memcpy(image.scanLine(y), bytes.constData() + rowBytes * static_cast<std::size_t>(y), rowBytes);
  }
  return image;
}

SpriteAtlas padSpriteSheet(const SpriteAtlas& atlas) {
  const QImage& sheet = atlas.image();
  const double sheetWidth = sheet.width();
  const double sheetHeight = sheet.height();

  // Cells by their four integers; sprites sharing a rectangle share a cell.
  std::map<std::tuple<int, int, int, int>, std::size_t> cellIndex;
  std::vector<Cell> cells;
  // -1 marks a sprite without a cell: its rectangle is empty or lies wholly off the sheet. Such
  // sprites are left out of the re-packed atlas.
  std::vector<std::ptrdiff_t> cellOfSprite(atlas.sprites().size(), -1);
  for (std::size_t i = 0; i < atlas.sprites().size(); ++i) {
    const Sprite& s = atlas.sprites()[i].second;
    // Rounded outwards so that partly covered pixels are kept: x 10.5 with width 20 gives the cell
    // from 10 to 31, 21 pixels wide.
    const double left = std::floor(s.x);
    const double top = std::floor(s.y);
    const double right = std::ceil(s.x + s.width);
    const double bottom = std::ceil(s.y + s.height);
    // Negated tests so that NaN coordinates count as empty.
    if (!(right > left) || !(bottom > top)) continue;
    if (!(left < sheetWidth) || !(top < sheetHeight) || !(right > 0) || !(bottom > 0)) continue;
    // A cell this large cannot fit the largest packed sheet; checking before
    // the integer conversion keeps huge style numbers from overflowing it.
    if (right - left + 2 * kBorder > kMaxPackedSheetSide || bottom - top + 2 * kBorder > kMaxPackedSheetSide) {
      return atlas;
    }
    const auto key = std::make_tuple(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                                     static_cast<int>(bottom));
    auto [it, inserted] = cellIndex.emplace(key, cells.size());
    if (inserted) {
      cells.push_back(Cell{std::get<0>(key), std::get<1>(key), std::get<2>(key) - std::get<0>(key),
                           std::get<3>(key) - std::get<1>(key)});
    }
    cellOfSprite[i] = static_cast<std::ptrdiff_t>(it->second);
  }
  if (cells.empty()) return atlas;

  std::vector<std::size_t> order(cells.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Taller cells come first, so the first cell of a shelf sets its height. The stable sort keeps
  // equal sizes in index order, which makes the layout repeatable.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (cells[a].height != cells[b].height) return cells[a].height > cells[b].height;
    return cells[a].width > cells[b].width;
  });

  int widest = 0;
  for (const Cell& c : cells) widest = std::max(widest, c.width);
  // At least as wide as the widest slot, so every cell fits on an empty shelf and the wrap below
  // never leaves one unused.
  const int packedWidth = std::max(sheet.width(), widest + 2 * kBorder);
  if (packedWidth > kMaxPackedSheetSide) return atlas;

  // Shelf placement, tallest first.
  int rowTop = 0, rowUsed = 0, rowHeight = 0;
  for (std::size_t index : order) {
    Cell& c = cells[index];
    const int slotWidth = c.width + 2 * kBorder;
    // With a packed width of 64 and slots of 24, two fit and the third would reach 72, so it opens
    // a new shelf below the current one.
    if (rowUsed + slotWidth > packedWidth) {
      rowTop += rowHeight;
      rowUsed = 0;
      rowHeight = 0;
      if (rowTop > kMaxPackedSheetSide) return atlas;
    }
    c.packedX = rowUsed + kBorder;
    c.packedY = rowTop + kBorder;
    rowUsed += slotWidth;
    rowHeight = std::max(rowHeight, c.height + 2 * kBorder);
  }
  const int packedHeight = rowTop + rowHeight;
  if (packedHeight > kMaxPackedSheetSide) return atlas;

  const QImage source = sheet.format() == QImage::Format_RGBA8888_Premultiplied
                            ? sheet
                            : sheet.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
  if (source.isNull()) return atlas;

  // Zeroed bytes are transparent pixels, so the borders and any part of a cell outside the sheet
  // need no further work.
  QByteArray buffer(static_cast<qsizetype>(packedWidth) * packedHeight * 4, '\0');
  for (const Cell& c : cells) {
    // Clipped to the sheet, since a cell may begin before it or end beyond it. The destination is
    // shifted by the same amount: with left at -3, copying starts at source column 0 and lands at
    // packedX + 3.
    const int x0 = std::max(c.left, 0);
    const int y0 = std::max(c.top, 0);
    const int x1 = std::min(c.left + c.width, source.width());
    const int y1 = std::min(c.top + c.height, source.height());
    if (x1 <= x0 || y1 <= y0) continue;
    const auto rowBytes = static_cast<std::size_t>(x1 - x0) * 4;
    for (int y = y0; y < y1; ++y) {
      const uchar* from = source.constScanLine(y) + static_cast<std::size_t>(x0) * 4;
      const int toX = c.packedX + (x0 - c.left);
      const int toY = c.packedY + (y - c.top);
      char* to = buffer.data() + (static_cast<std::size_t>(toY) * packedWidth + toX) * 4;
      std::memcpy(to, from, rowBytes);
    }
  }
  QImage packed = decodeRgbaPixels(buffer, packedWidth, packedHeight);

  SpriteMap sprites;
  sprites.reserve(atlas.sprites().size());
  for (std::size_t i = 0; i < atlas.sprites().size(); ++i) {
    if (cellOfSprite[i] < 0) continue;
    const auto& [name, sprite] = atlas.sprites()[i];
    const Cell& c = cells[static_cast<std::size_t>(cellOfSprite[i])];
    // Adding the offset within the cell keeps fractions: x 10.5 in a cell starting at 10 moves to
    // packedX + 0.5. Sprites that share a cell each keep their own offset, and the other fields
    // are copied unchanged.
    sprites.emplace_back(name, sprite.withPosition(c.packedX + (sprite.x - c.left), c.packedY + (sprite.y - c.top)));
  }
  return SpriteAtlas(std::move(packed), std::move(sprites), atlas.pixelRatio(), atlas.url());
}

}  // namespace tilevane
