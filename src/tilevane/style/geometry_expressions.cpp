/*
 * Implements the "within" and "distance" operators. The GeoJSON argument is parsed once while
 * compiling, into flat runs of alternating x and y; at evaluation the feature's tile geometry is
 * tested against it and the result is cached per geometry. Distance projects both sides onto a
 * plane in metres around the feature's first vertex and takes the smallest gap between segments.
 * Within instead moves both sides onto a grid of tile units spanning the world and demands strict
 * containment, where touching a boundary fails.
 */
#include "tilevane/style/geometry_expressions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <mutex>

#include "tilevane/style/operators.h"

namespace tilevane {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kE2 = 0.0066943799901413165;
constexpr double kMetresPerDegree = 111319.49079327357;
constexpr double kMaxLatitude = 85.0511287798066;
// Deepest GeoJSON nesting read (collections inside collections).
constexpr int kMaxGeoDepth = 32;

// ---- GeoJSON ----

bool position(const Json& json, Run& out) {
  // Further numbers, such as an altitude, are ignored. Nothing is appended unless both coordinates
  // are numbers, which keeps every run at an even length.
  if (!json.is_array() || json.size() < 2 || !json[0].is_number() || !json[1].is_number()) return false;
  out.push_back(json[0].get<double>());
  out.push_back(json[1].get<double>());
  return true;
}

// On failure the positions read so far stay in out; the callers then give up on the whole
// argument.
bool run(const Json& json, Run& out) {
  if (!json.is_array()) return false;
  for (const auto& p : json) {
    if (!position(p, out)) return false;
  }
  return true;
}

bool polygon(const Json& json, std::vector<Run>& out) {
  // At least one ring is required because featureWithin() takes the bounds of rings[0] without
  // checking.
  if (!json.is_array() || json.empty()) return false;
  for (const auto& ring : json) {
    Run r;
    if (!run(ring, r)) return false;
    out.push_back(std::move(r));
  }
  return true;
}

// Gathers all nested geometries into one set of shapes. Any malformed member fails the whole
// argument, including a Feature whose geometry is null. The depth limit bounds the recursion.
bool collect(const Json& json, GeoShapes& shapes, int depth) {
  if (!json.is_object() || depth > kMaxGeoDepth) return false;
  auto typeIt = json.find("type");
  if (typeIt == json.end() || !typeIt->is_string()) return false;
  const std::string& type = typeIt->get_ref<const std::string&>();
  auto member = [&](const char* key) -> const Json* {
    auto it = json.find(key);
    return it == json.end() ? nullptr : &*it;
  };
  if (type == "FeatureCollection" || type == "GeometryCollection") {
    const Json* items = member(type == "FeatureCollection" ? "features" : "geometries");
    if (!items || !items->is_array()) return false;
    for (const auto& item : *items) {
      if (!collect(item, shapes, depth + 1)) return false;
    }
    return true;
  }
  if (type == "Feature") {
    const Json* geometry = member("geometry");
    return geometry && collect(*geometry, shapes, depth + 1);
  }
  const Json* coordinates = member("coordinates");
  if (!coordinates) return false;
  if (type == "Point") return position(*coordinates, shapes.points);
  if (type == "MultiPoint") return run(*coordinates, shapes.points);
  if (type == "LineString") {
    Run r;
    if (!run(*coordinates, r)) return false;
    shapes.lines.push_back(std::move(r));
    return true;
  }
  if (type == "MultiLineString") {
    if (!coordinates->is_array()) return false;
    for (const auto& line : *coordinates) {
      Run r;
      if (!run(line, r)) return false;
      shapes.lines.push_back(std::move(r));
    }
    return true;
  }
  if (type == "Polygon") {
    std::vector<Run> rings;
    if (!polygon(*coordinates, rings)) return false;
    shapes.polygons.push_back(std::move(rings));
    return true;
  }
  if (type == "MultiPolygon") {
    if (!coordinates->is_array()) return false;
    for (const auto& p : *coordinates) {
      std::vector<Run> rings;
      if (!polygon(p, rings)) return false;
      shapes.polygons.push_back(std::move(rings));
    }
    return true;
  }
  return false;
}

// ---- Plane geometry ----

struct Box {
  double left, top, right, bottom;
};

Box bounds(const Run& ring) {
  // Starting inside out means an empty ring yields a box that contains no coordinate.
  Box b{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (std::size_t i = 0; i + 1 < ring.size(); i += 2) {
    b.left = std::min(b.left, ring[i]);
    b.right = std::max(b.right, ring[i]);
    b.top = std::min(b.top, ring[i + 1]);
    b.bottom = std::max(b.bottom, ring[i + 1]);
  }
  return b;
}

// Comparing signs instead of multiplying raw cross products keeps very small or very large
// products from underflowing or overflowing.
double sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// Edges are included and the end points may come in either order.
bool inBox(double x, double y, double ax, double ay, double bx, double by) {
  return x >= std::min(ax, bx) && x <= std::max(ax, bx) && y >= std::min(ay, by) && y <= std::max(ay, by);
}

bool segmentsIntersect(double p1x, double p1y, double p2x, double p2y, double q1x, double q1y, double q2x,
                       double q2y) {
  // d1 and d2 tell on which side of line q the ends of p lie, d3 and d4 the reverse. For
  // (0,0)-(2,2) and (0,2)-(2,0) they are -4, 4, 4, -4: opposite signs in both pairs, so the
  // segments cross.
  const double d1 = (q2x - q1x) * (p1y - q1y) - (q2y - q1y) * (p1x - q1x);
  const double d2 = (q2x - q1x) * (p2y - q1y) - (q2y - q1y) * (p2x - q1x);
  const double d3 = (p2x - p1x) * (q1y - p1y) - (p2y - p1y) * (q1x - p1x);
  const double d4 = (p2x - p1x) * (q2y - p1y) - (p2y - p1y) * (q2x - p1x);
  if (sign(d1) * sign(d2) < 0 && sign(d3) * sign(d4) < 0) return true;
  // A zero means the point is on the other segment's line, and the box test limits that to the
  // segment itself. Touching ends and collinear overlap therefore count as intersecting.
  return (d1 == 0 && inBox(p1x, p1y, q1x, q1y, q2x, q2y)) || (d2 == 0 && inBox(p2x, p2y, q1x, q1y, q2x, q2y)) ||
         (d3 == 0 && inBox(q1x, q1y, p1x, p1y, p2x, p2y)) || (d4 == 0 && inBox(q2x, q2y, p1x, p1y, p2x, p2y));
}

// Even-odd test over all rings together, so a point in a hole is flipped back to outside. A point
// exactly on any ring, holes included, is decided at once by boundaryOutside.
bool pointInPolygon(const std::vector<Run>& rings, bool boundaryOutside, double x, double y) {
  bool inside = false;
  for (const Run& ring : rings) {
    const std::size_t n = ring.size() / 2;
    // Starting j at the last vertex adds the closing edge, so rings work with or without a
    // repeated first point. For an empty ring j wraps around, but the body never runs.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
      const double xi = ring[2 * i], yi = ring[2 * i + 1];
      const double xj = ring[2 * j], yj = ring[2 * j + 1];
      if ((x - xi) * (yj - yi) - (y - yi) * (xj - xi) == 0 && inBox(x, y, xi, yi, xj, yj)) return !boundaryOutside;
      // Comparing with > on both ends makes a ray through a shared vertex count consistently, and
      // it rules out yj == yi before the division. For the square 0..4 and the point (1, 2), only
      // the edge at x = 4 flips the result, giving inside.
      if ((yi > y) != (yj > y) && x < xi + (y - yi) * (xj - xi) / (yj - yi)) inside = !inside;
    }
  }
  return inside;
}

struct Shape {
  Run points;
  std::vector<Run> lines;
  std::vector<std::vector<Run>> polygons;
  bool isEmpty() const { return points.empty() && lines.empty() && polygons.empty(); }
};

// True as soon as one vertex of other is in a polygon of shape, boundary included; this is not
// full containment. That is enough for a zero distance, since shapes overlapping without such a
// vertex have crossing edges, which segmentDistance() finds.
bool covers(const Shape& shape, const Shape& other) {
  if (shape.polygons.empty()) return false;
  auto inAny = [&](double x, double y) {
    for (const auto& p : shape.polygons) {
      if (pointInPolygon(p, false, x, y)) return true;
    }
    return false;
  };
  auto anyVertex = [&](const Run& r) {
    for (std::size_t i = 0; i + 1 < r.size(); i += 2) {
      if (inAny(r[i], r[i + 1])) return true;
    }
    return false;
  };
  if (anyVertex(other.points)) return true;
  for (const auto& line : other.lines) {
    if (anyVertex(line)) return true;
  }
  for (const auto& p : other.polygons) {
    for (const auto& ring : p) {
      if (anyVertex(ring)) return true;
    }
  }
  return false;
}

struct Segment {
  double ax, ay, bx, by;
};

void addSegments(const Run& r, bool closed, std::vector<Segment>& out) {
  const std::size_t n = r.size() / 2;
  if (n == 0) return;
  // A lone vertex becomes a segment of zero length, so it still takes part in the distance.
  if (n == 1) {
    out.push_back({r[0], r[1], r[0], r[1]});
    return;
  }
  for (std::size_t i = 0; i + 1 < n; ++i) out.push_back({r[2 * i], r[2 * i + 1], r[2 * i + 2], r[2 * i + 3]});
  // If the ring already repeats its first point, this adds a zero-length segment, which does not
  // change the minimum.
  if (closed) out.push_back({r[2 * n - 2], r[2 * n - 1], r[0], r[1]});
}

// Points become zero-length segments too, so one segment-to-segment distance serves every
// combination of shapes.
std::vector<Segment> segments(const Shape& shape) {
  std::vector<Segment> out;
  for (std::size_t i = 0; i + 1 < shape.points.size(); i += 2) {
    out.push_back({shape.points[i], shape.points[i + 1], shape.points[i], shape.points[i + 1]});
  }
  for (const auto& line : shape.lines) addSegments(line, false, out);
  for (const auto& p : shape.polygons) {
    for (const auto& ring : p) addSegments(ring, true, out);
  }
  return out;
}

double pointSegment(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double length2 = dx * dx + dy * dy;
  // t is the position of the perpendicular foot along the segment; the clamp moves it to the
  // nearer end when it falls outside. For (13, 4) and (0,0)-(10,0), t is 1.3, clamped to 1, and
  // the distance is 5. Zero length is handled first to avoid dividing by zero.
  double t = length2 == 0 ? 0 : ((px - ax) * dx + (py - ay) * dy) / length2;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(ax + t * dx - px, ay + t * dy - py);
}

double segmentDistance(const Segment& p, const Segment& q) {
  if (segmentsIntersect(p.ax, p.ay, p.bx, p.by, q.ax, q.ay, q.bx, q.by)) return 0;
  // When segments do not cross, the shortest gap always involves an end point of one of them, so
  // four point tests suffice.
  return std::min({pointSegment(p.ax, p.ay, q.ax, q.ay, q.bx, q.by), pointSegment(p.bx, p.by, q.ax, q.ay, q.bx, q.by),
                   pointSegment(q.ax, q.ay, p.ax, p.ay, p.bx, p.by), pointSegment(q.bx, q.by, p.ax, p.ay, p.bx, p.by)});
}

double distanceBetween(const Shape& a, const Shape& b) {
  // Both directions are needed: either shape may lie wholly inside a polygon of the other, where
  // no edges meet and the segment distances would be above zero.
  if (covers(a, b) || covers(b, a)) return 0;
  const auto sa = segments(a);
  const auto sb = segments(b);
  double best = std::numeric_limits<double>::infinity();
  for (const auto& p : sa) {
    for (const auto& q : sb) {
      best = std::min(best, segmentDistance(p, q));
      if (best == 0) return 0;
    }
  }
  return best;
}

// A flat approximation around one origin, with kx and ky the metres per degree of longitude and
// latitude there on an ellipsoid. At the equator kx is about 111319 and ky about 110574. Accuracy
// falls with distance from the origin, and two shapes are comparable only when projected by the
// same Plane.
struct Plane {
  double lng0, lat0, kx, ky;
  Plane(double lng, double lat) : lng0(lng), lat0(lat) {
    const double c = std::cos(lat * kPi / 180);
    const double w2 = 1 / (1 - kE2 * (1 - c * c));
    const double w = std::sqrt(w2);
    const double m = w * kMetresPerDegree;
    kx = c * m;
    ky = m * w2 * (1 - kE2);
  }
  Run project(const Run& r) const {
    Run out(r.size());
    for (std::size_t i = 0; i + 1 < r.size(); i += 2) {
      // Takes the short way round the globe: from an origin at 179, longitude -179 gives -358 and
      // then 2 degrees.
      double d = r[i] - lng0;
      while (d > 180) d -= 360;
      while (d < -180) d += 360;
      out[i] = d * kx;
      out[i + 1] = (r[i + 1] - lat0) * ky;
    }
    return out;
  }
};

// Tile coordinates to degrees by the inverse Mercator formula. At z 1, x 1 and extent 4096, a
// local 2048 gives 1.5 / 2 * 360 - 180 = 90. An odd trailing value is dropped.
Run lngLatRun(const FeatureGeometry& g, const std::vector<float>& part) {
  const double n = std::ldexp(1.0, g.z);
  Run out(part.size() - part.size() % 2);
  for (std::size_t i = 0; i + 1 < part.size(); i += 2) {
    out[i] = (g.x + part[i] / static_cast<double>(g.extent)) / n * 360 - 180;
    out[i + 1] = std::atan(std::sinh(kPi * (1 - 2 * (g.y + part[i + 1] / static_cast<double>(g.extent)) / n))) * 180 / kPi;
  }
  return out;
}

// Rebuilds polygons from a flat ring list by winding. The first ring with an area sets the outer
// direction, so either convention works; each later ring with that direction starts a polygon and
// an opposite one is a hole in the latest. The result points into parts and must not outlive it.
std::vector<std::vector<const std::vector<float>*>> featurePolygons(const std::vector<std::vector<float>>& parts) {
  std::vector<std::vector<const std::vector<float>*>> out;
  double outer = 0;
  for (const auto& ring : parts) {
    const std::size_t n = ring.size() / 2;
    if (n == 0) continue;
    double sum = 0;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
      // Sums twice the signed area, widened to double first so that float products do not lose
      // digits.
      sum += static_cast<double>(ring[2 * j]) * ring[2 * i + 1] - static_cast<double>(ring[2 * i]) * ring[2 * j + 1];
    }
    if (sum == 0) continue;
    if (outer == 0) outer = sign(sum);
    if (sign(sum) == outer || out.empty()) out.push_back({&ring});
    else out.back().push_back(&ring);
  }
  return out;
}

// ---- within on the world grid ----

double roundAway(double v) { return std::round(v); }

// Degrees to whole units of a world that is worldSize wide, the same units as tile coordinates
// plus the tile's origin. With a worldSize of 8192, longitude 90 becomes 6144 and latitude 0
// becomes 4096.
Run toGrid(const Run& r, double worldSize) {
  Run out(r.size());
  for (std::size_t i = 0; i + 1 < r.size(); i += 2) {
    out[i] = roundAway((r[i] + 180) / 360 * worldSize);
    // Without the clamp the logarithm would be infinite at the poles.
    const double phi = std::clamp(r[i + 1], -kMaxLatitude, kMaxLatitude) * kPi / 180;
    const double s = std::sin(phi);
    out[i + 1] = roundAway((0.5 - std::log((1 + s) / (1 - s)) / (4 * kPi)) * worldSize);
  }
  return out;
}

// boxes[i] belongs to polygons[i], while left and right span all of them. Fill these and worldSize
// before calling wrapInto().
struct GridPolygons {
  std::vector<std::vector<Run>> polygons;
  std::vector<Box> boxes;
  double left = std::numeric_limits<double>::infinity();
  double right = -std::numeric_limits<double>::infinity();
  double worldSize = 0;

  double wrapInto(double x) const {
    // Shifts x by at most one world width towards the polygons, for arguments that run past the
    // antimeridian. With a world of 8192 and a span of 8100..8300, x = 50 becomes 8242. The result
    // may still be outside the span.
    if (x >= left && x <= right) return x;
    const double h = worldSize / 2;
    if (x - left > h) return x - worldSize;
    if (left - x > h) return x + worldSize;
    if (x - right > h) return x - worldSize;
    if (right - x > h) return x + worldSize;
    return x;
  }
  bool pointInAny(double x, double y) const {
    for (std::size_t i = 0; i < polygons.size(); ++i) {
      const Box& b = boxes[i];
      // The strict box test rejects cheaply and agrees with the boundary rule: a point on the box
      // edge cannot be strictly inside the polygon.
      if (x > b.left && x < b.right && y > b.top && y < b.bottom && pointInPolygon(polygons[i], true, x, y)) return true;
    }
    return false;
  }
};

bool lineInPolygon(const Run& line, const std::vector<Run>& polygon, const Box& box) {
  for (std::size_t i = 0; i + 1 < line.size(); i += 2) {
    const double x = line[i], y = line[i + 1];
    // Written as a negation so that a NaN coordinate is rejected as well.
    if (!(x > box.left && x < box.right && y > box.top && y < box.bottom)) return false;
    if (!pointInPolygon(polygon, true, x, y)) return false;
  }
  // Vertices inside are not enough: in a concave polygon, or across a hole, a segment can leave
  // and come back. Merely touching a ring also fails.
  for (std::size_t i = 0; i + 3 < line.size(); i += 2) {
    for (const Run& ring : polygon) {
      const std::size_t n = ring.size() / 2;
      for (std::size_t k = 0, j = n - 1; k < n; j = k++) {
        if (segmentsIntersect(line[i], line[i + 1], line[i + 2], line[i + 3], ring[2 * j], ring[2 * j + 1],
                              ring[2 * k], ring[2 * k + 1])) {
          return false;
        }
      }
    }
  }
  return true;
}

// Results per feature geometry, keyed by the identity of its parts and held
// weakly: an entry is dropped once its parts are gone (checked on insert).
template <typename T>
class GeometryCache {
 public:
  template <typename Compute>
  T get(const std::shared_ptr<const std::vector<std::vector<float>>>& parts, Compute compute) const {
    // The lock is held during compute, so concurrent callers wait instead of repeating the work,
    // and compute must not call back into the same cache. The key is the parts alone, so one parts
    // vector must always come with the same type and tile position.
    std::lock_guard lock(mutex_);
    auto it = entries_.find(parts.get());
    // The expiry check matters because a new geometry can be allocated at the address of a freed
    // one; its stale entry is then recomputed and overwritten.
    if (it != entries_.end() && !it->second.first.expired()) return it->second.second;
    T value = compute();
    // Sweeping only above 4096 entries keeps most inserts cheap. Entries of living geometries
    // stay, so this is not a hard limit.
    if (entries_.size() > 4096) {
      for (auto e = entries_.begin(); e != entries_.end();) e = e->second.first.expired() ? entries_.erase(e) : std::next(e);
    }
    entries_[parts.get()] = {parts, value};
    return value;
  }

 private:
  mutable std::mutex mutex_;
  mutable std::map<const void*, std::pair<std::weak_ptr<const std::vector<std::vector<float>>>, T>> entries_;
};

}  // namespace

std::optional<GeoShapes> GeoShapes::parse(const Json& json) {
  GeoShapes shapes;
  // Well-formed GeoJSON without any shape, such as an empty collection, is refused too.
  if (!collect(json, shapes, 0) || shapes.isEmpty()) return std::nullopt;
  return shapes;
}

std::optional<double> featureDistance(const FeatureGeometry& g, const GeoShapes& shapes) {
  if (!g.parts) return std::nullopt;
  std::vector<Run> converted;
  for (const auto& part : *g.parts) {
    // Skipping parts without a full vertex guarantees that converted[0] has the two values the
    // plane's origin needs.
    if (part.size() >= 2) converted.push_back(lngLatRun(g, part));
  }
  if (converted.empty()) return std::nullopt;
  const Plane plane(converted[0][0], converted[0][1]);
  Shape feature;
  if (g.type == u"Point") {
    for (const auto& r : converted) {
      Run p = plane.project(r);
      feature.points.insert(feature.points.end(), p.begin(), p.end());
    }
  } else if (g.type == u"LineString") {
    for (const auto& r : converted) feature.lines.push_back(plane.project(r));
  } else {
    // Any type other than Point and LineString is treated as polygons. Rings without area are
    // dropped, and if none remain the distance is nullopt.
    for (const auto& rings : featurePolygons(*g.parts)) {
      std::vector<Run> projected;
      for (const auto* ring : rings) projected.push_back(plane.project(lngLatRun(g, *ring)));
      feature.polygons.push_back(std::move(projected));
    }
  }
  if (feature.isEmpty()) return std::nullopt;
  Shape argument;
  argument.points = plane.project(shapes.points);
  for (const auto& line : shapes.lines) argument.lines.push_back(plane.project(line));
  for (const auto& p : shapes.polygons) {
    std::vector<Run> rings;
    for (const auto& ring : p) rings.push_back(plane.project(ring));
    argument.polygons.push_back(std::move(rings));
  }
  return distanceBetween(feature, argument);
}

bool featureWithin(const FeatureGeometry& g, const GeoShapes& shapes) {
  if (shapes.polygons.empty() || !g.parts || g.z < 0 || g.z > 30) return false;
  GridPolygons grid;
  grid.worldSize = g.extent * std::ldexp(1.0, g.z);
  for (const auto& p : shapes.polygons) {
    std::vector<Run> rings;
    for (const auto& ring : p) rings.push_back(toGrid(ring, grid.worldSize));
    // The first ring bounds the polygon; later rings are holes and cannot extend it.
    const Box box = bounds(rings[0]);
    grid.left = std::min(grid.left, box.left);
    grid.right = std::max(grid.right, box.right);
    grid.boxes.push_back(box);
    grid.polygons.push_back(std::move(rings));
  }
  const double originX = static_cast<double>(g.x) * g.extent;
  const double originY = static_cast<double>(g.y) * g.extent;
  // Stays false when there is no vertex to test, so an empty geometry is not reported as within.
  bool tested = false;
  if (g.type == u"Point") {
    for (const auto& part : *g.parts) {
      for (std::size_t i = 0; i + 1 < part.size(); i += 2) {
        tested = true;
        // Every point must be inside, though different points may be in different polygons.
        if (!grid.pointInAny(grid.wrapInto(part[i] + originX), part[i + 1] + originY)) return false;
      }
    }
    return tested;
  }
  if (g.type == u"LineString") {
    for (const auto& part : *g.parts) {
      if (part.size() < 2) continue;
      tested = true;
      // The shift found for the first vertex is applied to the whole line. Wrapping each vertex
      // separately could tear a line apart at the antimeridian.
      const double shift = grid.wrapInto(part[0] + originX) - (part[0] + originX);
      Run line(part.size() - part.size() % 2);
      for (std::size_t i = 0; i + 1 < part.size(); i += 2) {
        line[i] = part[i] + originX + shift;
        line[i + 1] = part[i + 1] + originY;
      }
      bool inside = false;
      // A line part has to fit in a single polygon; one that runs from one polygon into an
      // adjoining one is not within.
      for (std::size_t k = 0; k < grid.polygons.size() && !inside; ++k) {
        inside = lineInPolygon(line, grid.polygons[k], grid.boxes[k]);
      }
      if (!inside) return false;
    }
    return tested;
  }
  return false;
}

namespace ops {

namespace {

NodePtr compileGeometryOp(ExpressionParser& p, const Json& list, bool within) {
  const std::string op = within ? "within" : "distance";
  // The list holds the operator name and the argument, hence 2. The argument is read as raw
  // GeoJSON and never compiled as an expression.
  if (list.size() != 2) return p.unsupported(op + " needs exactly one GeoJSON argument");
  auto shapes = GeoShapes::parse(list[1]);
  if (!shapes || (within && shapes->polygons.empty())) {
    return p.unsupported(op + " needs GeoJSON geometry" + (within ? " with polygons" : ""));
  }
  p.noteReadsFeature();
  p.noteReadsGeometry();
  // Keeps compileOperator() from folding the node. The refusals above return before this, so they
  // stay plain null constants.
  p.noteContextRead();
  auto argument = std::make_shared<const GeoShapes>(std::move(*shapes));
  if (within) {
    // One cache per compiled node, because results depend on its argument as well as on the
    // feature.
    auto cache = std::make_shared<GeometryCache<bool>>();
    return makeNode([argument, cache](const EvalContext& c) {
      const FeatureGeometry* g = c.isFeatureContext() ? c.geometry() : nullptr;
      if (!g || !g->parts) return ExprValue::boolean(false);
      return ExprValue::boolean(cache->get(g->parts, [&] { return featureWithin(*g, *argument); }));
    });
  }
  auto cache = std::make_shared<GeometryCache<std::optional<double>>>();
  return makeNode([argument, cache](const EvalContext& c) {
    const FeatureGeometry* g = c.isFeatureContext() ? c.geometry() : nullptr;
    // Without a feature geometry the distance is null, whereas within answers false.
    if (!g || !g->parts) return ExprValue();
    // The optional itself is cached, so a geometry without a distance is not worked out again.
    auto d = cache->get(g->parts, [&] { return featureDistance(*g, *argument); });
    return d ? ExprValue::number(*d) : ExprValue();
  });
}

NodePtr compileWithin(ExpressionParser& p, const Json& list) { return compileGeometryOp(p, list, true); }
NodePtr compileDistance(ExpressionParser& p, const Json& list) { return compileGeometryOp(p, list, false); }

}  // namespace

void addGeometryOperators(OperatorTable& table) {
  table["within"] = compileWithin;
  table["distance"] = compileDistance;
}

}  // namespace ops

}  // namespace tilevane
