#pragma once
// The occupied screen space of one placement pass: a uniform grid of 128-pixel
// cells holding axis-aligned boxes, with the overlap modes of the style.
// Boxes placed with "never" block every later "never" and "cooperative" box;
// boxes placed with "always" or "cooperative" block only later "never"
// boxes. Boxes that only touch along an edge do not collide.
//
// Cells cover the canvas and a 512-pixel band around it; boxes further out
// are filed in the border cells, so a huge box visits few cells and answers
// stay exact (every candidate pair is compared by its rectangles). A box with
// a non-finite side is never free and never stored.
//
//   CollisionIndex index(1024, 760);
//   if (index.free(boxes, Overlap::never, nullptr)) index.insert(boxes, Overlap::never);
#include <cstdint>
#include <span>
#include <vector>

#include "tilevane/label/symbol_rules.h"

namespace tilevane::labels {

// A screen rectangle, y downwards.
struct CollisionBox {
  double left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const CollisionBox&, const CollisionBox&) = default;
};

class CollisionIndex {
 public:
  static constexpr double kCellSize = 128;
  static constexpr double kBand = 512;
  // Canvas sides beyond this are treated as this (a grid of at most
  // ~300 x 300 cells).
  static constexpr double kMaxCanvasSide = 32768;

  CollisionIndex(double canvasWidth, double canvasHeight);
  // Finds every box free and stores nothing: frames without a placement
  // pass keep the outcome of the last one.
  static CollisionIndex permissive();

  bool isPermissive() const { return permissive_; }
  // Whether all boxes may be placed in `mode`; with `edges`, every box must
  // also lie inside them (in every mode).
  bool free(std::span<const CollisionBox> boxes, Overlap mode, const CollisionBox* edges) const;
  void insert(std::span<const CollisionBox> boxes, Overlap mode);

  std::size_t blockingCount() const { return blocking_.count; }
  std::size_t softCount() const { return soft_.count; }

 private:
  struct Grid {
    // Cell (column, row) at row × columns + column; empty until first used.
    std::vector<std::vector<CollisionBox>> cells;
    std::size_t count = 0;
  };
  struct CellRange {
    std::int64_t column0, column1, row0, row1;
  };

  CollisionIndex() = default;
  CellRange cellsOf(const CollisionBox& box) const;
  bool collides(const Grid& grid, const CollisionBox& box) const;
  void add(Grid& grid, const CollisionBox& box);

  bool permissive_ = false;
  std::int64_t columns_ = 1;
  std::int64_t rows_ = 1;
  Grid blocking_;
  Grid soft_;
};

}  // namespace tilevane::labels
