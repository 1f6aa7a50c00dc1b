#include "tilevane/render/earcut/earcut.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>

namespace tilevane {
namespace {

// Laid out in 64 bytes, one cache line: the hot z-order walk reads a node's
// coordinates, key and z-links together. Trivial, so that pools of nodes are
// not cleared first: every field is set where a node is made.
struct alignas(64) Node {
  double x;
  double y;
  Node* prevZ;
  Node* nextZ;
  std::int32_t z;   // z-order key; 0 means not computed yet
  std::uint32_t i;  // vertex index
  Node* prev;
  Node* next;
  bool steiner;
};
static_assert(sizeof(Node) == 64);
static_assert(std::is_trivially_default_constructible_v<Node>);

// Nodes live in chunks so that their addresses stay valid while splits add
// more; everything is freed when the triangulation returns.
class NodePool {
 public:
  explicit NodePool(std::size_t expected) : chunkSize_(std::max<std::size_t>(expected, 16)) {}
  Node* make(std::uint32_t i, double x, double y) {
    if (chunks_.empty() || used_ == chunkSize_) {
      chunks_.push_back(std::make_unique_for_overwrite<Node[]>(chunkSize_));
      used_ = 0;
    }
    Node* n = &chunks_.back()[used_++];
    *n = Node{x, y, nullptr, nullptr, 0, i, nullptr, nullptr, false};
    return n;
  }

  // A fresh block of `count` contiguous nodes (their content is overwritten).
  Node* block(std::size_t count) {
    blocks_.push_back(std::make_unique_for_overwrite<Node[]>(count));
    return blocks_.back().get();
  }

 private:
  std::size_t chunkSize_;
  std::size_t used_ = 0;
  std::vector<std::unique_ptr<Node[]>> chunks_;
  std::vector<std::unique_ptr<Node[]>> blocks_;
};

inline double area(const Node* p, const Node* q, const Node* r) {
  return (q->y - p->y) * (r->x - q->x) - (q->x - p->x) * (r->y - q->y);
}

inline bool equals(const Node* a, const Node* b) { return a->x == b->x && a->y == b->y; }

inline bool pointInTriangle(double ax, double ay, double bx, double by, double cx, double cy, double px, double py) {
  return (cx - px) * (ay - py) >= (ax - px) * (cy - py) && (ax - px) * (by - py) >= (bx - px) * (ay - py) &&
         (bx - px) * (cy - py) >= (cx - px) * (by - py);
}

// A point on the triangle's first corner does not block it.
inline bool pointInTriangleExceptFirst(double ax, double ay, double bx, double by, double cx, double cy, double px,
                                       double py) {
  return !(ax == px && ay == py) && pointInTriangle(ax, ay, bx, by, cx, cy, px, py);
}

inline int sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

inline bool onSegment(const Node* p, const Node* q, const Node* r) {
  return q->x <= std::max(p->x, r->x) && q->x >= std::min(p->x, r->x) && q->y <= std::max(p->y, r->y) &&
         q->y >= std::min(p->y, r->y);
}

bool intersects(const Node* p1, const Node* q1, const Node* p2, const Node* q2) {
  const int o1 = sign(area(p1, q1, p2));
  const int o2 = sign(area(p1, q1, q2));
  const int o3 = sign(area(p2, q2, p1));
  const int o4 = sign(area(p2, q2, q1));
  if (o1 != o2 && o3 != o4) return true;
  if (o1 == 0 && onSegment(p1, p2, q1)) return true;
  if (o2 == 0 && onSegment(p1, q2, q1)) return true;
  if (o3 == 0 && onSegment(p2, p1, q2)) return true;
  if (o4 == 0 && onSegment(p2, q1, q2)) return true;
  return false;
}

bool intersectsPolygon(const Node* a, const Node* b) {
  const Node* p = a;
  do {
    if (p->i != a->i && p->next->i != a->i && p->i != b->i && p->next->i != b->i && intersects(p, p->next, a, b))
      return true;
    p = p->next;
  } while (p != a);
  return false;
}

bool locallyInside(const Node* a, const Node* b) {
  return area(a->prev, a, a->next) < 0 ? area(a, b, a->next) >= 0 && area(a, a->prev, b) >= 0
                                       : area(a, b, a->prev) < 0 || area(a, a->next, b) < 0;
}

bool middleInside(const Node* a, const Node* b) {
  const Node* p = a;
  bool inside = false;
  const double px = (a->x + b->x) / 2;
  const double py = (a->y + b->y) / 2;
  do {
    if (((p->y > py) != (p->next->y > py)) && p->next->y != p->y &&
        (px < (p->next->x - p->x) * (py - p->y) / (p->next->y - p->y) + p->x))
      inside = !inside;
    p = p->next;
  } while (p != a);
  return inside;
}

inline bool nonZero(double v) { return v != 0 && !std::isnan(v); }

bool isValidDiagonal(const Node* a, const Node* b) {
  return a->next->i != b->i && a->prev->i != b->i && !intersectsPolygon(a, b) &&
         ((locallyInside(a, b) && locallyInside(b, a) && middleInside(a, b) &&
           (nonZero(area(a->prev, a, b->prev)) || nonZero(area(a, b->prev, b)))) ||
          (equals(a, b) && area(a->prev, a, a->next) > 0 && area(b->prev, b, b->next) > 0));
}

class Triangulator {
 public:
  Triangulator(std::span<const double> coords, std::vector<std::uint32_t>& out)
      : data_(coords), out_(out), pool_(coords.size() / 2 + 8) {}

  void run(std::span<const std::uint32_t> holeStarts) {
    const std::size_t size = data_.size() & ~std::size_t{1};
    const std::size_t outerLen = holeStarts.empty() ? size : std::min<std::size_t>(std::size_t{holeStarts[0]} * 2, size);
    Node* outer = linkedList(0, outerLen, true);
    if (!outer || outer->next == outer->prev) return;
    if (!holeStarts.empty()) outer = eliminateHoles(holeStarts, outer, size);

    if (data_.size() > 80 * 2) {
      double minX = data_[0], minY = data_[1], maxX = minX, maxY = minY;
      for (std::size_t i = 2; i < outerLen; i += 2) {
        const double x = data_[i], y = data_[i + 1];
        if (x < minX) minX = x;
        if (y < minY) minY = y;
        if (x > maxX) maxX = x;
        if (y > maxY) maxY = y;
      }
      const double side = std::max(maxX - minX, maxY - minY);
      invSize_ = side != 0 ? 32767 / side : 0;
      minX_ = minX;
      minY_ = minY;
    }
    earcutLinked(outer, 0);
  }

 private:
  Node* insertNode(std::uint32_t i, double x, double y, Node* last) {
    Node* p = pool_.make(i, x, y);
    if (!last) {
      p->prev = p;
      p->next = p;
    } else {
      p->next = last->next;
      p->prev = last;
      last->next->prev = p;
      last->next = p;
    }
    return p;
  }

  static void removeNode(Node* p) {
    p->next->prev = p->prev;
    p->prev->next = p->next;
    if (p->prevZ) p->prevZ->nextZ = p->nextZ;
    if (p->nextZ) p->nextZ->prevZ = p->prevZ;
  }

  double signedArea(std::size_t start, std::size_t end) const {
    double sum = 0;
    for (std::size_t i = start, j = end - 2; i < end; i += 2) {
      sum += (data_[j] - data_[i]) * (data_[i + 1] + data_[j + 1]);
      j = i;
    }
    return sum;
  }

  // Links data[start, end) as a ring in the wanted winding.
  Node* linkedList(std::size_t start, std::size_t end, bool clockwise) {
    if (end <= start) return nullptr;
    Node* last = nullptr;
    if (clockwise == (signedArea(start, end) > 0)) {
      for (std::size_t i = start; i < end; i += 2)
        last = insertNode(static_cast<std::uint32_t>(i / 2), data_[i], data_[i + 1], last);
    } else {
      for (std::size_t i = end; i > start;) {
        i -= 2;
        last = insertNode(static_cast<std::uint32_t>(i / 2), data_[i], data_[i + 1], last);
      }
    }
    if (last && equals(last, last->next)) {
      removeNode(last);
      last = last->next;
    }
    return last;
  }

  // Removes duplicate and collinear points between start and end.
  static Node* filterPoints(Node* start, Node* end = nullptr) {
    if (!start) return start;
    if (!end) end = start;
    Node* p = start;
    bool again;
    do {
      again = false;
      if (!p->steiner && (equals(p, p->next) || area(p->prev, p, p->next) == 0)) {
        removeNode(p);
        p = end = p->prev;
        if (p == p->next) break;
        again = true;
      } else {
        p = p->next;
      }
    } while (again || p != end);
    return end;
  }

  void emit(const Node* a, const Node* b, const Node* c) {
    out_.push_back(a->i);
    out_.push_back(b->i);
    out_.push_back(c->i);
  }

  void earcutLinked(Node* ear, int pass) {
    if (!ear) return;
    if (pass == 0 && invSize_ != 0) ear = indexCurve(ear);
    Node* stop = ear;
    while (ear->prev != ear->next) {
      Node* prev = ear->prev;
      Node* next = ear->next;
      if (invSize_ != 0 ? isEarHashed(ear) : isEar(ear)) {
        emit(prev, ear, next);
        removeNode(ear);
        // Skipping the next vertex leaves fewer sliver triangles.
        ear = next->next;
        stop = next->next;
        continue;
      }
      ear = next;
      if (ear == stop) {
        if (pass == 0) {
          earcutLinked(filterPoints(ear), 1);
        } else if (pass == 1) {
          ear = cureLocalIntersections(filterPoints(ear));
          earcutLinked(ear, 2);
        } else {
          splitEarcut(ear);
        }
        break;
      }
    }
  }

  static bool isEar(const Node* ear) {
    const Node* a = ear->prev;
    const Node* b = ear;
    const Node* c = ear->next;
    if (area(a, b, c) >= 0) return false;
    const double ax = a->x, bx = b->x, cx = c->x, ay = a->y, by = b->y, cy = c->y;
    const double x0 = std::min({ax, bx, cx}), y0 = std::min({ay, by, cy});
    const double x1 = std::max({ax, bx, cx}), y1 = std::max({ay, by, cy});
    for (const Node* p = c->next; p != a; p = p->next) {
      if (p->x >= x0 && p->x <= x1 && p->y >= y0 && p->y <= y1 &&
          pointInTriangleExceptFirst(ax, ay, bx, by, cx, cy, p->x, p->y) && area(p->prev, p, p->next) >= 0)
        return false;
    }
    return true;
  }

  bool isEarHashed(const Node* ear) const {
    const Node* a = ear->prev;
    const Node* b = ear;
    const Node* c = ear->next;
    if (area(a, b, c) >= 0) return false;
    const double ax = a->x, bx = b->x, cx = c->x, ay = a->y, by = b->y, cy = c->y;
    const double x0 = std::min({ax, bx, cx}), y0 = std::min({ay, by, cy});
    const double x1 = std::max({ax, bx, cx}), y1 = std::max({ay, by, cy});
    const std::int32_t minZ = zOrder(x0, y0);
    const std::int32_t maxZ = zOrder(x1, y1);
    auto blocks = [&](const Node* p) {
      return p->x >= x0 && p->x <= x1 && p->y >= y0 && p->y <= y1 && p != a && p != c &&
             pointInTriangleExceptFirst(ax, ay, bx, by, cx, cy, p->x, p->y) && area(p->prev, p, p->next) >= 0;
    };
    const Node* p = ear->prevZ;
    const Node* n = ear->nextZ;
    while (p && p->z >= minZ && n && n->z <= maxZ) {
      if (blocks(p)) return false;
      p = p->prevZ;
      if (blocks(n)) return false;
      n = n->nextZ;
    }
    while (p && p->z >= minZ) {
      if (blocks(p)) return false;
      p = p->prevZ;
    }
    while (n && n->z <= maxZ) {
      if (blocks(n)) return false;
      n = n->nextZ;
    }
    return true;
  }

  Node* cureLocalIntersections(Node* start) {
    Node* p = start;
    do {
      Node* a = p->prev;
      Node* b = p->next->next;
      if (!equals(a, b) && intersects(a, p, p->next, b) && locallyInside(a, b) && locallyInside(b, a)) {
        emit(a, p, b);
        removeNode(p);
        removeNode(p->next);
        p = start = b;
      }
      p = p->next;
    } while (p != start);
    return filterPoints(p);
  }

  void splitEarcut(Node* start) {
    Node* a = start;
    do {
      Node* b = a->next->next;
      while (b != a->prev) {
        if (a->i != b->i && isValidDiagonal(a, b)) {
          Node* c = splitPolygon(a, b);
          a = filterPoints(a, a->next);
          c = filterPoints(c, c->next);
          earcutLinked(a, 0);
          earcutLinked(c, 0);
          return;
        }
        b = b->next;
      }
      a = a->next;
    } while (a != start);
  }

  // Joins two rings (or splits one) along the diagonal a-b; returns the copy
  // of b that starts the second half.
  Node* splitPolygon(Node* a, Node* b) {
    Node* a2 = pool_.make(a->i, a->x, a->y);
    Node* b2 = pool_.make(b->i, b->x, b->y);
    Node* an = a->next;
    Node* bp = b->prev;
    a->next = b;
    b->prev = a;
    a2->next = an;
    an->prev = a2;
    b2->next = a2;
    a2->prev = b2;
    bp->next = b2;
    b2->prev = bp;
    return b2;
  }

  static Node* leftmost(Node* start) {
    Node* p = start;
    Node* best = start;
    do {
      if (p->x < best->x || (p->x == best->x && p->y < best->y)) best = p;
      p = p->next;
    } while (p != start);
    return best;
  }

  // Sign of the order: x, then y, then the slope of the first edge; a
  // difference that is not a number counts as equal.
  static int compareXYSlope(const Node* a, const Node* b) {
    double result = a->x - b->x;
    if (result == 0) {
      result = a->y - b->y;
      if (result == 0) {
        const double aSlope = (a->next->y - a->y) / (a->next->x - a->x);
        const double bSlope = (b->next->y - b->y) / (b->next->x - b->x);
        result = aSlope - bSlope;
      }
    }
    return sign(result);
  }

  // Stable merge sort that tolerates a comparison that is not a strict weak
  // order (slopes of vertical edges are not numbers).
  static void sortHoles(std::vector<Node*>& v) {
    std::vector<Node*> tmp(v.size());
    for (std::size_t width = 1; width < v.size(); width *= 2) {
      for (std::size_t lo = 0; lo < v.size(); lo += 2 * width) {
        const std::size_t mid = std::min(lo + width, v.size());
        const std::size_t hi = std::min(lo + 2 * width, v.size());
        std::size_t i = lo, j = mid, k = lo;
        while (i < mid && j < hi) tmp[k++] = compareXYSlope(v[j], v[i]) < 0 ? v[j++] : v[i++];
        while (i < mid) tmp[k++] = v[i++];
        while (j < hi) tmp[k++] = v[j++];
      }
      v.swap(tmp);
    }
  }

  Node* eliminateHoles(std::span<const std::uint32_t> holeStarts, Node* outer, std::size_t size) {
    std::vector<Node*> queue;
    queue.reserve(holeStarts.size());
    for (std::size_t h = 0; h < holeStarts.size(); ++h) {
      const std::size_t start = std::min<std::size_t>(std::size_t{holeStarts[h]} * 2, size);
      const std::size_t end =
          h + 1 < holeStarts.size() ? std::min<std::size_t>(std::size_t{holeStarts[h + 1]} * 2, size) : size;
      Node* list = linkedList(start, end, false);
      if (!list) continue;
      if (list == list->next) list->steiner = true;
      queue.push_back(leftmost(list));
    }
    sortHoles(queue);
    for (Node* hole : queue) outer = eliminateHole(hole, outer);
    return outer;
  }

  Node* eliminateHole(Node* hole, Node* outer) {
    Node* bridge = findHoleBridge(hole, outer);
    if (!bridge) return outer;
    Node* bridgeReverse = splitPolygon(bridge, hole);
    filterPoints(bridgeReverse, bridgeReverse->next);
    return filterPoints(bridge, bridge->next);
  }

  static Node* findHoleBridge(const Node* hole, Node* outer) {
    Node* p = outer;
    const double hx = hole->x;
    const double hy = hole->y;
    double qx = -std::numeric_limits<double>::infinity();
    Node* m = nullptr;
    if (equals(hole, p)) return p;
    do {
      if (equals(hole, p->next)) return p->next;
      if (hy <= p->y && hy >= p->next->y && p->next->y != p->y) {
        const double x = p->x + (hy - p->y) * (p->next->x - p->x) / (p->next->y - p->y);
        if (x <= hx && x > qx) {
          qx = x;
          m = p->x < p->next->x ? p : p->next;
          if (x == hx) return m;  // the hole touches this edge
        }
      }
      p = p->next;
    } while (p != outer);
    if (!m) return nullptr;

    // Among the points inside the triangle hole–crossing–m, take the one with
    // the smallest angle to the ray; ties go to the rightmost, then to the
    // one whose sector contains m's.
    const Node* stop = m;
    const double mx = m->x;
    const double my = m->y;
    double tanMin = std::numeric_limits<double>::infinity();
    p = m;
    do {
      if (hx >= p->x && p->x >= mx && hx != p->x &&
          pointInTriangle(hy < my ? hx : qx, hy, mx, my, hy < my ? qx : hx, hy, p->x, p->y)) {
        const double tan = std::abs(hy - p->y) / (hx - p->x);
        if (locallyInside(p, hole) &&
            (tan < tanMin ||
             (tan == tanMin &&
              (p->x > m->x || (p->x == m->x && area(m->prev, m, p->prev) < 0 && area(p->next, m, m->next) < 0))))) {
          m = p;
          tanMin = tan;
        }
      }
      p = p->next;
    } while (p != stop);
    return m;
  }

  static std::int32_t toInt32(double v) {
    // Truncation toward zero with 32-bit wrap-around, defined for any input.
    if (!std::isfinite(v)) return 0;
    const double t = std::trunc(v);
    if (t >= -2147483648.0 && t <= 2147483647.0) return static_cast<std::int32_t>(t);
    double m = std::fmod(t, 4294967296.0);
    if (m < 0) m += 4294967296.0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(m));
  }

  std::int32_t zOrder(double px, double py) const {
    std::uint32_t x = static_cast<std::uint32_t>(toInt32((px - minX_) * invSize_));
    std::uint32_t y = static_cast<std::uint32_t>(toInt32((py - minY_) * invSize_));
    x = (x | (x << 8)) & 0x00FF00FFu;
    x = (x | (x << 4)) & 0x0F0F0F0Fu;
    x = (x | (x << 2)) & 0x33333333u;
    x = (x | (x << 1)) & 0x55555555u;
    y = (y | (y << 8)) & 0x00FF00FFu;
    y = (y | (y << 4)) & 0x0F0F0F0Fu;
    y = (y | (y << 2)) & 0x33333333u;
    y = (y | (y << 1)) & 0x55555555u;
    return static_cast<std::int32_t>(x | (y << 1));
  }

  // Computes the missing z-order keys of the ring around `ear` and links
  // the ring in key order, stably (ring order among equal keys), through
  // the z-links. The first (whole-polygon) ring is also copied into one
  // block in that order, so the walks along the z-links read memory front
  // to back; splits later are left where they are, which keeps the extra
  // memory to one copy of the nodes. Returns the node that now stands for
  // `ear`.
  Node* indexCurve(Node* ear) {
    order_.clear();
    Node* p = ear;
    do {
      if (p->z == 0) p->z = zOrder(p->x, p->y);
      order_.push_back({static_cast<std::uint32_t>(p->z) ^ 0x80000000u, p});  // signed order as unsigned
      p = p->next;
    } while (p != ear);
    sortByKey();

    const std::size_t count = order_.size();
    if (relocated_) {
      for (std::size_t k = 0; k < count; ++k) {
        Node* n = order_[k].node;
        n->prevZ = k > 0 ? order_[k - 1].node : nullptr;
        n->nextZ = k + 1 < count ? order_[k + 1].node : nullptr;
      }
      return ear;
    }
    relocated_ = true;
    Node* block = pool_.block(count);
    // Copy, and leave in each old node's nextZ its new address; then the
    // ring links go through those forwarding addresses.
    for (std::size_t k = 0; k < count; ++k) {
      block[k] = *order_[k].node;
      order_[k].node->nextZ = &block[k];
    }
    for (std::size_t k = 0; k < count; ++k) {
      Node& n = block[k];
      n.prev = n.prev->nextZ;
      n.next = n.next->nextZ;
      n.prevZ = k > 0 ? &block[k - 1] : nullptr;
      n.nextZ = k + 1 < count ? &block[k + 1] : nullptr;
    }
    return ear->nextZ;
  }

  // Stable sort of order_ by key: least significant digit first, three
  // digits of 11 bits; short lists by insertion.
  void sortByKey() {
    const std::size_t n = order_.size();
    if (n < 64) {
      for (std::size_t i = 1; i < n; ++i) {
        const KeyedNode item = order_[i];
        std::size_t j = i;
        for (; j > 0 && order_[j - 1].key > item.key; --j) order_[j] = order_[j - 1];
        order_[j] = item;
      }
      return;
    }
    constexpr int kBits = 11;
    constexpr std::size_t kBuckets = std::size_t{1} << kBits;
    std::array<std::array<std::uint32_t, kBuckets>, 3> counts{};
    for (const KeyedNode& item : order_) {
      for (int d = 0; d < 3; ++d) ++counts[d][(item.key >> (d * kBits)) & (kBuckets - 1)];
    }
    sorted_.resize(n);
    for (int d = 0; d < 3; ++d) {
      auto& count = counts[d];
      // A digit that is the same for every key leaves the order as it is.
      if (count[(order_[0].key >> (d * kBits)) & (kBuckets - 1)] == n) continue;
      std::uint32_t sum = 0;
      for (auto& c : count) {
        const std::uint32_t here = c;
        c = sum;
        sum += here;
      }
      for (const KeyedNode& item : order_) sorted_[count[(item.key >> (d * kBits)) & (kBuckets - 1)]++] = item;
      order_.swap(sorted_);
    }
  }

  std::span<const double> data_;
  std::vector<std::uint32_t>& out_;
  NodePool pool_;
  double minX_ = 0;
  double minY_ = 0;
  double invSize_ = 0;
  bool relocated_ = false;
  // Scratch lists of the z-order sort, kept across the splits of one call.
  struct KeyedNode {
    std::uint32_t key;
    Node* node;
  };
  std::vector<KeyedNode> order_;
  std::vector<KeyedNode> sorted_;
};

}  // namespace

std::size_t earcut(std::span<const double> coords, std::span<const std::uint32_t> holeStarts,
                   std::vector<std::uint32_t>& out) {
  if (coords.size() / 2 > std::numeric_limits<std::uint32_t>::max()) return 0;
  const std::size_t before = out.size();
  Triangulator(coords, out).run(holeStarts);
  return out.size() - before;
}

}  // namespace tilevane
