/*
 * Decides whether label boxes may be placed on the screen and remembers the ones that were.
 * cellsOf turns a box into a range of grid cells; insert files a copy in each of them, and free
 * searches the same range for an overlap. Two grids of equal layout hold the blocking and the
 * softer boxes, and the overlap mode chooses between them. insert does not test for collisions, so
 * callers ask free first.
 */
#include "tilevane/label/collision_index.h"

#include <algorithm>
#include <cmath>

namespace tilevane::labels {

namespace {

bool finite(const CollisionBox& b) {
  return std::isfinite(b.left) && std::isfinite(b.top) && std::isfinite(b.right) && std::isfinite(b.bottom);
}

bool overlaps(const CollisionBox& a, const CollisionBox& s) {
  return a.right > s.left && a.left < s.right && a.bottom > s.top && a.top < s.bottom;
}

// Cells along one side: the canvas plus the band on both sides.
std::int64_t cellsAlong(double side) {
  // Written as a negation so that NaN becomes 0 as well.
  if (!(side > 0)) side = 0;
  side = std::min(side, CollisionIndex::kMaxCanvasSide);
  // A side of 1024 gives (1024 + 1024) / 128 + 1 = 17 cells.
  return static_cast<std::int64_t>(std::floor((side + 2 * CollisionIndex::kBand) / CollisionIndex::kCellSize)) + 1;
}

// The cell of a coordinate, clamped to the grid. Clamping is monotone, so two
// boxes that share a cell before clamping still share one after.
std::int64_t cellOf(double v, std::int64_t count) {
  // A coordinate of 100 falls in cell 4, as 612 / 128 is 4.78; -600 gives -1 and is clamped to 0.
  const double c = std::floor((v + CollisionIndex::kBand) / CollisionIndex::kCellSize);
  if (!(c > 0)) return 0;
  if (c >= static_cast<double>(count - 1)) return count - 1;
  return static_cast<std::int64_t>(c);
}

}  // namespace

CollisionIndex::CollisionIndex(double canvasWidth, double canvasHeight)
    : columns_(cellsAlong(canvasWidth)), rows_(cellsAlong(canvasHeight)) {}

CollisionIndex CollisionIndex::permissive() {
  CollisionIndex index;
  index.permissive_ = true;
  return index;
}

CollisionIndex::CellRange CollisionIndex::cellsOf(const CollisionBox& box) const {
  return {cellOf(box.left, columns_), cellOf(box.right, columns_), cellOf(box.top, rows_), cellOf(box.bottom, rows_)};
}

bool CollisionIndex::collides(const Grid& grid, const CollisionBox& box) const {
  if (grid.count == 0) return false;
  const CellRange r = cellsOf(box);
  for (std::int64_t row = r.row0; row <= r.row1; ++row) {
    for (std::int64_t column = r.column0; column <= r.column1; ++column) {
      const auto cell = static_cast<std::size_t>(row * columns_ + column);
      if (cell >= grid.cells.size()) continue;
      for (const CollisionBox& stored : grid.cells[cell]) {
        if (overlaps(box, stored)) return true;
      }
    }
  }
  return false;
}

void CollisionIndex::add(Grid& grid, const CollisionBox& box) {
  // Allocated with the first box, so a grid that is never written takes no cell memory.
  if (grid.cells.empty()) grid.cells.resize(static_cast<std::size_t>(columns_ * rows_));
  const CellRange r = cellsOf(box);
  for (std::int64_t row = r.row0; row <= r.row1; ++row) {
    for (std::int64_t column = r.column0; column <= r.column1; ++column) {
      grid.cells[static_cast<std::size_t>(row * columns_ + column)].push_back(box);
    }
  }
  // Counts boxes, not copies: a box filed in four cells adds one.
  ++grid.count;
}

bool CollisionIndex::free(std::span<const CollisionBox> boxes, Overlap mode, const CollisionBox* edges) const {
  if (permissive_) return true;
  // This pass comes before the shortcut for "always", so a non-finite box or one outside the edges
  // refuses the whole set in that mode too.
  for (const CollisionBox& box : boxes) {
    if (!finite(box)) return false;
    // Written so that a NaN bound fails.
    if (edges && !(box.left >= edges->left && box.top >= edges->top && box.right <= edges->right &&
                   box.bottom <= edges->bottom)) {
      return false;
    }
  }
  if (mode == Overlap::always) return true;
  for (const CollisionBox& box : boxes) {
    if (collides(blocking_, box)) return false;
    // A "cooperative" box skips this grid, so it may cover other soft boxes.
    if (mode == Overlap::never && collides(soft_, box)) return false;
  }
  return true;
}

void CollisionIndex::insert(std::span<const CollisionBox> boxes, Overlap mode) {
  if (permissive_) return;
  Grid& grid = mode == Overlap::never ? blocking_ : soft_;
  for (const CollisionBox& box : boxes) {
    if (finite(box)) add(grid, box);
  }
}

}  // namespace tilevane::labels
