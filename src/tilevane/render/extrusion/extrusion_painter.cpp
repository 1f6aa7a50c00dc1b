/*
 * Turns the active tile layouts into batches of coloured triangles, projected outwards from the
 * view centre, which is the origin of the coordinates drawn here. update() works in stages: layer
 * list, tile records, expiry, light tables, then drawLayer() for each visible style layer. Sorting
 * is the step it tries to avoid, so activate() first switches flags on the existing orders, and
 * resort() runs when that fails or old layouts expire. Changes go through disposeLast(), which
 * clears the batches and the remembered frame so that the later stages rebuild them.
 */
#include "tilevane/render/extrusion/extrusion_painter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>

#include "tilevane/render/rasterizer/tile_transform.h"

namespace tilevane {

namespace {

// Batches use 16-bit indices; with this limit the highest vertex index is 65534.
constexpr std::size_t kMaxBatchVertices = 65535;
// The Earth's circumference in metres, as the style's pixel ratio takes it.
constexpr double kEarthCircumference = 40030228.88407185;

using Triple = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::string, std::int32_t>;

// Sort key and identity of a layout: tile zoom, column, row, layer id, zoom key. A layout that
// does not depend on the zoom gets −1 and so sorts before zoom key 0.
Triple tripleOf(const ExtrusionLayout& layout) {
  return {layout.key.z(), layout.key.x(), layout.key.y(), layout.layer->id, layout.zoomKey.value_or(-1)};
}

}  // namespace

ExtrusionPainter::ExtrusionPainter(const orvanta::Clock& clock) : clock_(clock), created_(clock.now()) {}

// Time since construction in the clock's own units, compared directly with kKeepInactiveMicros.
double ExtrusionPainter::now() const {
  return static_cast<double>((clock_.now() - created_).count());
}

// At zoom 16 on the equator this is 65536 · 256 / 40030229, about 0.42 pixels per metre; at
// latitude 60 the cosine halves the divisor and gives about 0.84.
double ExtrusionPainter::pixelsPerMetre(double zoom, double latitude) {
  return std::exp2(zoom) * 256 / (kEarthCircumference * std::cos(latitude * std::numbers::pi / 180));
}

void ExtrusionPainter::paint(Canvas& canvas, std::int64_t generation, const std::shared_ptr<const ExtrusionLayers>& layers,
                             const Records& records, const StyleLight* styleLight, const ExtrusionFrame& frame) {
  update(generation, layers, records, styleLight, frame);
  draw(canvas);
}

void ExtrusionPainter::draw(Canvas& canvas) const {
  for (const auto& order : orders_) order->redraw(canvas);
}

void ExtrusionPainter::update(std::int64_t generation, const std::shared_ptr<const ExtrusionLayers>& layers,
                              const Records& records, const StyleLight* styleLight, const ExtrusionFrame& frame) {
  // layers_ has to be replaced before matched(), which chooses the orders to keep from it.
  if (layers != layers_) {
    layers_ = layers;
    disposeLast();
    matched();
  }
  if (!generation_ || *generation_ != generation) {
    generation_ = generation;
    std::vector<ExtrusionTileRecord> current = records ? records() : std::vector<ExtrusionTileRecord>{};
    // byTile() and activate() dereference the layout and its layer unchecked, so records lacking
    // either must go first.
    std::erase_if(current, [](const ExtrusionTileRecord& r) { return !r.layout || !r.layout->layer; });
    // sameTiles() compares position by position; sorting both lists alike keeps a mere change of
    // delivery order from causing a rebuild.
    std::stable_sort(current.begin(), current.end(), byTile);
    if (!sameTiles(current, tiles_)) {
      disposeLast();
      tiles_ = std::move(current);
      if (activate(tiles_)) {
        noteExpiry();
      } else {
        resort(tiles_);
      }
    }
  }
  // Checked even when the generation is unchanged, so layouts of departed tiles are released while
  // the view stands still.
  if (expiry_ && *expiry_ <= now()) resort(tiles_);
  if (orders_.empty()) return;

  const ExtrusionLight light = ExtrusionLight::of(styleLight, frame.styleZoom);
  const FrameKey key{frame, light};
  if (frame_ && *frame_ == key) return;
  // disposeLast() forgets frame_, so the new key can only be stored after it.
  disposeLast();
  frame_ = key;
  ++builds_;
  // The orders hold pointers to the layouts' tables; they are fetched again after a light change
  // or a resort, which replaces the orders.
  if (!tablesLight_ || *tablesLight_ != light) {
    tablesLight_ = light;
    for (const auto& order : orders_) {
      for (std::size_t l = 0; l < order->layouts.size(); ++l) order->tables[l] = &order->layouts[l]->tableFor(light);
    }
  }
  if (!levelsLight_ || *levelsLight_ != light || levelsRotation_ != frame.rotation) {
    levelsLight_ = light;
    levelsRotation_ = frame.rotation;
    ExtrusionShading::levelsOf(light, levels_, frame.rotation);
  }
  const double perMetre = pixelsPerMetre(frame.cameraZoom, frame.latitude);
  const double c = std::abs(std::cos(frame.rotation)), s = std::abs(std::sin(frame.rotation));
  const double width = frame.size.width(), height = frame.size.height();
  // Half extents of the upright box around the rotated view: 800 × 600 turned by 90 degrees gives
  // hw 300 and hh 400.
  const double hw = (c * width + s * height) / 2, hh = (s * width + c * height) / 2;
  const EvalContext context(frame.styleZoom, emptyMap(), u"", ExprValue());
  for (const auto& order : orders_) {
    FillThemeLayer& layer = *order->layer;
    if (!layer.visibleAt(frame.styleZoom)) continue;
    const double opacity = std::clamp(layer.opacity.eval(context), 0.0, 1.0);
    // Written as a negation so that NaN is skipped too. A skipped layer keeps no old triangles,
    // because disposeLast() has already cleared them.
    if (!(opacity > 0)) continue;
    const QPointF translation = translateOf(layer.translate ? &*layer.translate : nullptr, frame.styleZoom);
    for (std::size_t l = 0; l < order->layouts.size(); ++l) {
      const ExtrusionLayout& layout = *order->layouts[l];
      // Tile side in view pixels: a zoom 14 tile at camera zoom 15 is 512 pixels wide, so with
      // extent 4096 one tile unit is 0.125 pixels.
      const double g = 256 * std::exp2(frame.cameraZoom - static_cast<double>(layout.key.z()));
      order->originX[l] = static_cast<double>(layout.key.x()) * g - frame.centre.x() + translation.x();
      order->originY[l] = static_cast<double>(layout.key.y()) * g - frame.centre.y() + translation.y();
      order->scale[l] = g / layout.extent;
    }
    order->cull(frame.centre, frame.cameraZoom, hw, hh);
    order->opacity = opacity;
    // The camera stands 1.5 view heights above the ground, and heights are capped 1/50 of a view
    // height below it. The magnification therefore stops at 1.5 / 0.02 = 75 instead of dividing by
    // zero or turning negative.
    drawLayer(*order, frame.styleZoom, 1.5 * height, perMetre, 1.5 * height - height / 50, hw, hh);
  }
}

// With the generation forgotten, the next update() asks for the records again. disposeLast() runs
// first because it walks the orders.
void ExtrusionPainter::reset() {
  disposeLast();
  generation_.reset();
  orders_.clear();
  tiles_.clear();
  layers_.reset();
  expiry_.reset();
  tablesLight_.reset();
  levelsLight_.reset();
}

// Raising the serial tells callers to draw again, and clearing frame_ keeps the next update() from
// returning early with empty batches.
void ExtrusionPainter::disposeLast() {
  ++batchesSerial_;
  frame_.reset();
  for (const auto& order : orders_) order->vertices.clear();
}

// Carries orders over to a new layer list by layer id, in the new list's order, without sorting
// their faces again. Orders whose id is gone are dropped.
void ExtrusionPainter::matched() {
  if (orders_.empty()) return;
  std::vector<std::unique_ptr<ExtrusionLayerOrder>> kept;
  if (layers_) {
    for (const auto& layer : *layers_) {
      // Orders already moved to kept leave null pointers behind, hence the null test.
      auto it = std::find_if(orders_.begin(), orders_.end(),
                             [&](const auto& order) { return order && order->layer->id == layer->id; });
      if (it == orders_.end()) continue;
      (*it)->layer = layer;
      kept.push_back(std::move(*it));
    }
  }
  orders_ = std::move(kept);
}

bool ExtrusionPainter::byTile(const ExtrusionTileRecord& a, const ExtrusionTileRecord& b) {
  return tripleOf(*a.layout) < tripleOf(*b.layout);
}

// Layouts are compared by pointer but masks by content, so an equal mask in a new object does not
// count as a change.
bool ExtrusionPainter::sameTiles(const std::vector<ExtrusionTileRecord>& a, const std::vector<ExtrusionTileRecord>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].layout != b[i].layout || a[i].side != b[i].side) return false;
    if (!a[i].skip != !b[i].skip) return false;
    if (a[i].skip && *a[i].skip != *b[i].skip) return false;
  }
  return true;
}

// Marks the records' layouts active and sets their masks without sorting. The first loop only
// checks: if a record of a listed layer has no place in the orders, it returns false before
// anything is changed. Records of layers outside the list are ignored.
bool ExtrusionPainter::activate(const std::vector<ExtrusionTileRecord>& records) {
  std::unordered_map<std::string, ExtrusionLayerOrder*> byId;
  for (const auto& order : orders_) byId.emplace(order->layer->id, order.get());
  std::set<std::string> ids;
  if (layers_) {
    for (const auto& layer : *layers_) ids.insert(layer->id);
  }
  for (const auto& record : records) {
    const std::string& id = record.layout->layer->id;
    if (!ids.contains(id)) continue;
    auto it = byId.find(id);
    if (it == byId.end() || !it->second->indexOf.contains(record.layout.get())) return false;
  }
  const double time = now();
  for (const auto& order : orders_) {
    for (std::size_t l = 0; l < order->layouts.size(); ++l) {
      // Only a layout active until now gets a new time; one already inactive keeps its old time,
      // so its age goes on growing.
      if (order->active[l] == 1) {
        order->active[l] = 0;
        order->lastActive[l] = time;
      }
      order->masks[l].reset();
    }
  }
  for (const auto& record : records) {
    auto it = byId.find(record.layout->layer->id);
    if (it == byId.end()) continue;
    const auto index = it->second->indexOf.find(record.layout.get());
    if (index == it->second->indexOf.end()) continue;
    it->second->active[index->second] = 1;
    if (record.skip) it->second->masks[index->second] = record.layout->keptUnder(*record.skip, record.side);
  }
  return true;
}

// sort() creates new orders whose table pointers are not filled in yet; forgetting tablesLight_
// makes update() fetch them.
void ExtrusionPainter::resort(const std::vector<ExtrusionTileRecord>& records) {
  disposeLast();
  sort(records, kKeepInactiveMicros);
  tablesLight_.reset();
}

// Rebuilds the orders from the records plus the layouts that went inactive less than `keep` ago,
// so that a returning tile needs only activate().
void ExtrusionPainter::sort(const std::vector<ExtrusionTileRecord>& records, double keep) {
  ++sorts_;
  const double time = now();
  std::set<Triple> current;
  for (const auto& record : records) current.insert(tripleOf(*record.layout));
  std::vector<ExtrusionTileRecord> list;
  std::unordered_map<const ExtrusionLayout*, double> since;
  const auto listed = [&](const ExtrusionLayout* layout) {
    return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.layout.get() == layout; });
  };
  for (const auto& record : records) {
    // Masks stay out of the sorted list, since activate() applies them from the records; a mask
    // change alone then needs no new sort.
    if (!listed(record.layout.get())) list.push_back(ExtrusionTileRecord{record.layout, 1, nullptr});
  }
  for (const auto& order : orders_) {
    for (std::size_t l = 0; l < order->layouts.size(); ++l) {
      const ExtrusionLayoutPtr& layout = order->layouts[l];
      const double from = order->active[l] == 1 ? time : order->lastActive[l];
      if (time - from >= keep) continue;
      // An inactive layout with the key of a current one has been replaced by it and is not
      // carried along.
      if (current.contains(tripleOf(*layout)) || listed(layout.get())) continue;
      list.push_back(ExtrusionTileRecord{layout, 1, nullptr});
      since[layout.get()] = from;
    }
  }
  std::stable_sort(list.begin(), list.end(), byTile);
  // Group by layer id, in list order; one order per layer of the layer list.
  std::vector<std::unique_ptr<ExtrusionLayerOrder>> orders;
  if (layers_) {
    for (const auto& layer : *layers_) {
      std::vector<ExtrusionTileRecord> group;
      for (const auto& record : list) {
        if (record.layout->layer->id == layer->id) group.push_back(record);
      }
      if (!group.empty()) orders.push_back(ExtrusionLayerOrder::sorted(layer, group));
    }
  }
  orders_ = std::move(orders);
  for (const auto& order : orders_) {
    for (std::size_t l = 0; l < order->layouts.size(); ++l) {
      const auto it = since.find(order->layouts[l].get());
      // Carried layouts get back the time they went inactive; otherwise each sort would restart
      // their waiting time and they could stay for good.
      order->lastActive[l] = it == since.end() ? time : it->second;
    }
  }
  activate(records);
  noteExpiry();
}

// Expiry is twice the keeping time after the oldest departure: a layout inactive since 3 s
// triggers a resort at 7 s. By then it is past the 2 s limit and is dropped, so the same layout
// cannot trigger resorts again.
void ExtrusionPainter::noteExpiry() {
  std::optional<double> oldest;
  for (const auto& order : orders_) {
    for (std::size_t l = 0; l < order->layouts.size(); ++l) {
      if (order->active[l] == 1) continue;
      if (!oldest || order->lastActive[l] < *oldest) oldest = order->lastActive[l];
    }
  }
  expiry_ = oldest ? std::optional<double>(*oldest + 2 * kKeepInactiveMicros) : std::nullopt;
}

// Copies the used part of the scratch arrays and empties them for the next batch. Returns null
// when there are no indices.
VerticesPtr ExtrusionPainter::build() {
  if (indexCount_ == 0) {
    vertexCount_ = 0;
    return nullptr;
  }
  auto batch = std::make_shared<Vertices>();
  batch->positions.assign(positions_.begin(), positions_.begin() + static_cast<std::ptrdiff_t>(2 * vertexCount_));
  batch->colors.assign(colors_.begin(), colors_.begin() + static_cast<std::ptrdiff_t>(vertexCount_));
  batch->indices.assign(indices_.begin(), indices_.begin() + static_cast<std::ptrdiff_t>(indexCount_));
  vertexCount_ = 0;
  indexCount_ = 0;
  return batch;
}

// Projects the order's visible faces and appends their walls and roofs to batches, in the order of
// `visible`. Lengths are view pixels, except heights and bases, which are metres.
void ExtrusionPainter::drawLayer(ExtrusionLayerOrder& order, double styleZoom, double distance, double perMetre,
                                 double cap, double hw, double hh) {
  if (positions_.empty()) {
    positions_.resize(2 * kMaxBatchVertices);
    colors_.resize(kMaxBatchVertices);
    indices_.resize(262144);
  }
  vertexCount_ = 0;
  indexCount_ = 0;
  const auto vertex = [&](double x, double y, std::uint32_t colour) {
    positions_[2 * vertexCount_] = static_cast<float>(x);
    positions_[2 * vertexCount_ + 1] = static_cast<float>(y);
    colors_[vertexCount_] = colour;
    return static_cast<std::uint16_t>(vertexCount_++);
  };
  const auto index = [&](std::uint16_t i) { indices_[indexCount_++] = i; };
  const auto close = [&] { order.add(build()); };
  // Blends between whole zooms: 10 m at the zoom key and 20 m at the next give 12.5 m at t = 0.25.
  const auto heightAt = [&](const ExtrusionLayout& layout, std::size_t face, double t) {
    const double h = layout.heights[face];
    return layout.nextHeights ? h + ((*layout.nextHeights)[face] - h) * t : h;
  };
  const auto baseAt = [&](const ExtrusionLayout& layout, std::size_t face, double t) {
    const double b = layout.bases[face];
    return layout.nextBases ? b + ((*layout.nextBases)[face] - b) * t : b;
  };
  // Perspective factor about the view centre: with distance 1500, a roof 500 pixels up is drawn
  // 1500 / 1000 = 1.5 times as far out, and the ground stays at 1.
  const auto scaleAt = [&](double metres) { return distance / (distance - std::min(metres * perMetre, cap)); };

  for (std::size_t v = 0; v < order.visibleCount; ++v) {
    const auto entry = static_cast<std::size_t>(order.visible[v]);
    const auto li = static_cast<std::size_t>(order.entryLayout[entry]);
    const auto f = static_cast<std::size_t>(order.entryFace[entry]);
    if (order.active[li] != 1) continue;
    if (order.masks[li] && (f >= order.masks[li]->size() || (*order.masks[li])[f] == 0)) continue;
    const ExtrusionLayout& layout = *order.layouts[li];
    const ExtrusionMesh& mesh = *layout.mesh;
    const double ox = order.originX[li], oy = order.originY[li], s = order.scale[li];
    const float* bounds = layout.bounds.data() + 4 * f;
    const double x0 = bounds[0] * s + ox, x1 = bounds[2] * s + ox, y0 = bounds[1] * s + oy, y1 = bounds[3] * s + oy;
    // Testing the footprint is enough: heights are not negative, so the factors are at least 1 and
    // a block beyond an edge only moves further out.
    if (x1 < -hw || x0 > hw || y1 < -hh || y0 > hh) continue;
    const double t = layout.zoomKey ? std::clamp(styleZoom - *layout.zoomKey, 0.0, 1.0) : 0.0;
    const double hM = heightAt(layout, f, t), bM = baseAt(layout, f, t);
    const double st = scaleAt(hM), sb = scaleAt(bM);
    const double leanX = std::abs(x0) > std::abs(x1) ? x0 : x1;
    const double leanY = std::abs(y0) > std::abs(y1) ? y0 : y1;
    // How far, in pixels, the roof shifts against the base at the footprint's farthest corner.
    // Below half a pixel the walls are left out.
    const double lean = std::sqrt(leanX * leanX + leanY * leanY) * (st - sb);

    const auto p = static_cast<std::size_t>(layout.faces[f]);
    const std::int32_t firstVertex = mesh.vertexOffsets[p];
    const auto n = static_cast<std::size_t>(mesh.vertexOffsets[p + 1] - firstVertex);
    // Wall offsets count edge ends, two per wall, while normals and covers are indexed by wall.
    const auto firstWall = static_cast<std::size_t>(mesh.wallOffsets[p]) / 2;
    const std::size_t walls = lean >= 0.5 ? static_cast<std::size_t>(mesh.wallOffsets[p + 1] - mesh.wallOffsets[p]) / 2 : 0;
    const auto roofFrom = static_cast<std::size_t>(mesh.roofOffsets[p]);
    const auto roofCount = static_cast<std::size_t>(mesh.roofOffsets[p + 1]) - roofFrom;
    const std::vector<std::uint32_t>& table = *order.tables[li];
    const std::size_t block = ExtrusionShading::kTableStride * layout.paletteIndex[f];
    if (block + ExtrusionShading::kTableStride > table.size()) continue;

    // Starts a new batch when the face does not fit in the current one. A face too large even for
    // an empty batch is split between walls further down.
    if (n + 4 * walls + vertexCount_ > kMaxBatchVertices) close();
    const bool big = n + 4 * walls > kMaxBatchVertices;
    // Reserves for the whole face, because index() writes without a bounds check.
    if (indices_.size() < indexCount_ + 6 * walls + roofCount) {
      indices_.resize(std::max(2 * indices_.size(), indexCount_ + 6 * walls + roofCount));
    }
    const auto point = [&](std::size_t local) {
      const std::size_t at = 2 * (static_cast<std::size_t>(firstVertex) + local);
      return QPointF(mesh.vertices[at] * s + ox, mesh.vertices[at + 1] * s + oy);
    };

    if (walls > 0) {
      const bool thin = lean < 3;
      std::int64_t previousEnd = -1;
      for (std::size_t w = firstWall; w < firstWall + walls; ++w) {
        const std::uint16_t a = mesh.wallEdges[2 * w], e = mesh.wallEdges[2 * w + 1];
        const QPointF A = point(a), E = point(e);
        // Keeps one facing of the walls: A (50, 10) to E (50, −10) gives −1000 and is drawn, the
        // reverse gives +1000 and is not. At 0 the wall lies in line with the view centre and its
        // projection has no area.
        if (A.x() * (E.y() - A.y()) - A.y() * (E.x() - A.x()) >= 0) {
          previousEnd = -1;
          continue;
        }
        const std::size_t level = levels_[mesh.wallNormals[w]];
        const std::uint32_t lower = table[block + 1 + level], upper = table[block + 65 + level];
        double sf = sb;
        // A neighbour at least as high hides the wall completely. A lower one raises the foot:
        // with base 0, height 30 and a cover of 10, only 10 to 30 m is drawn.
        if (layout.wallCovers && (*layout.wallCovers)[w] >= 0) {
          const double cM = heightAt(layout, static_cast<std::size_t>((*layout.wallCovers)[w]), t);
          if (cM >= hM) {
            previousEnd = -1;
            continue;
          }
          if (cM > bM) sf = scaleAt(cM);
        }
        if (big && vertexCount_ + 4 > kMaxBatchVertices) {
          close();
          previousEnd = -1;
        }
        std::uint16_t start;
        // On thin walls a wall starting where the last one ended reuses its two end vertices,
        // along with their colours. Both feet must be at the base, or the shared corner would be
        // at the wrong height.
        if (!(thin && previousEnd == a && sf == sb)) {
          start = vertex(A.x() * sf, A.y() * sf, lower);
          vertex(A.x() * st, A.y() * st, upper);
        } else {
          start = static_cast<std::uint16_t>(vertexCount_ - 2);
        }
        const std::uint16_t end = vertex(E.x() * sf, E.y() * sf, lower);
        vertex(E.x() * st, E.y() * st, upper);
        // Vertices come in pairs, lower then upper, so a wall on vertices 0 to 3 gives triangles
        // 0, 2, 3 and 0, 3, 1.
        index(start), index(end), index(static_cast<std::uint16_t>(end + 1));
        index(start), index(static_cast<std::uint16_t>(end + 1)), index(static_cast<std::uint16_t>(start + 1));
        previousEnd = thin && sf == sb ? e : -1;
      }
    }
    // The roof's indices count from its first vertex, so all its vertices must be in one batch.
    if (big && vertexCount_ + n > kMaxBatchVertices) close();
    const std::uint32_t roof = table[block];
    const auto first = static_cast<std::uint16_t>(vertexCount_);
    for (std::size_t i = 0; i < n; ++i) {
      const QPointF q = point(i);
      vertex(q.x() * st, q.y() * st, roof);
    }
    for (std::size_t i = 0; i < roofCount; ++i) {
      index(static_cast<std::uint16_t>(first + mesh.roofIndices[roofFrom + i]));
    }
  }
  // Hands over the last, partly filled batch.
  close();
}

}  // namespace tilevane
