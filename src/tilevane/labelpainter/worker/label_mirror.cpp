/*
 * Flattens one tile's label candidates into plain arrays and rebuilds candidates from them for
 * another thread. On the way out, line paths and features shared by several candidates become
 * indexes into tables, so the sharing survives the trip. On the way in, the whole mirror is
 * checked first, and the rebuilding then indexes it without further range checks except for the
 * layer. Both directions and the check address the number arrays by position, so a change to the
 * order of the columns has to be made in all three.
 */
#include "tilevane/labelpainter/worker/label_mirror.h"

#include <cmath>
#include <unordered_map>

namespace tilevane::labels {

namespace {

// Candidates hold their geometry type as a view of static text.
std::optional<std::u16string_view> knownGeometryType(std::u16string_view type) {
  // Returns the view of the literal, not the argument: adoptMirror passes a view of a string the
  // mirror owns, and the rebuilt candidate may outlive that mirror.
  static constexpr std::u16string_view kTypes[] = {u"Point", u"LineString", u"Polygon"};
  for (auto known : kTypes) {
    if (known == type) return known;
  }
  return std::nullopt;
}

struct FeatureKey {
  const void* properties;  // the map's identity (null for inline values)
  // Borrowed from the candidate, so a key is valid only while the mirrored list lives. The map
  // holding the keys is local to mirrorOf.
  std::u16string_view type;
  ExprValue id;
  // Ids by value (a NaN id equals nothing: its candidates travel as
  // features of their own).
  bool operator==(const FeatureKey& o) const { return properties == o.properties && type == o.type && id == o.id; }
};

struct FeatureKeyHash {
  std::size_t operator()(const FeatureKey& k) const noexcept {
    // The shifts keep the three parts from cancelling each other in the XOR.
    return std::hash<const void*>()(k.properties) ^ (std::hash<std::u16string_view>()(k.type) << 1) ^
           (k.id.hash() << 2);
  }
};

std::string at(std::size_t i) { return " (candidate " + std::to_string(i) + ")"; }

}  // namespace

// Makes one pass over the candidates and appends exactly one entry per candidate to each
// per-candidate list, whatever the candidate lacks. The path and feature tables grow only when a
// new path or feature turns up.
LabelMirror mirrorOf(const std::vector<SymbolInstance>& symbols, const MirrorMeasure& measure) {
  LabelMirror m;
  const std::size_t n = symbols.size();
  m.ints.reserve(LabelMirror::kInts * n);
  m.doubles.reserve(LabelMirror::kDoubles * n);
  m.texts.reserve(n);
  m.icons.reserve(n);
  m.clusters.reserve(n);
  std::unordered_map<const SymbolPath*, std::int32_t> paths;
  std::unordered_map<FeatureKey, std::int32_t, FeatureKeyHash> features;

  for (const SymbolInstance& s : symbols) {
    std::int32_t pathIndex = -1;
    if (s.path) {
      // The index offered is the table's size before the push, that is the next free row; when the
      // path is already known, emplace ignores it and yields the stored one. With two paths seen,
      // a third gets 2, and a later candidate on the first path gets 0. Paths are told apart by
      // address, so equal points in separate objects travel twice.
      auto [it, added] = paths.emplace(s.path.get(), static_cast<std::int32_t>(m.pathPoints.size()));
      if (added) {
        m.pathPoints.push_back(s.path->points());
        m.pathDistances.push_back(s.path->distances());
      }
      pathIndex = it->second;
    }
    auto [feature, addedFeature] = features.emplace(FeatureKey{s.properties.identity(), s.geometryType, s.featureId},
                                                    static_cast<std::int32_t>(m.featureProperties.size()));
    if (addedFeature) {
      m.featureProperties.push_back(s.properties);
      m.featureTypes.emplace_back(s.geometryType);
      m.featureIds.push_back(s.featureId);
    }

    // Nine values in the order the header gives for ints; mirrorFault and adoptMirror read them
    // back as v[0] to v[8].
    m.ints.insert(m.ints.end(), {s.layerIndex, s.alongLine ? 1 : 0, pathIndex, feature->second, s.featureIndex,
                                 s.anchorIndex, static_cast<std::int32_t>(s.sourceKey.z()),
                                 static_cast<std::int32_t>(s.sourceKey.x()),
                                 static_cast<std::int32_t>(s.sourceKey.y())});

    std::optional<TextMeasurement> measured;
    const bool withClusters = s.alongLine && s.path && s.curveSafe();
    // An empty measure function tests false, and a candidate without a style memo has no cache key
    // for its text, so neither is asked.
    if (measure && s.styleMemo && !s.text.empty()) measured = measure(s, withClusters);
    // The size -1 marks unmeasured text. Zero cannot serve, since adoptMirror accepts a width of 0
    // as measured.
    const QSizeF size = measured ? measured->size : QSizeF(-1, -1);
    m.doubles.insert(m.doubles.end(), {s.anchor.x(), s.anchor.y(), s.angle, s.pathDistance, s.sortKey,
                                       size.width(), size.height()});
    if (measured && withClusters) {
      std::vector<float> pairs;
      // Two floats per cluster: three clusters make six entries.
      pairs.reserve(2 * measured->clusters.size());
      for (const TextCluster& c : measured->clusters) {
        pairs.push_back(static_cast<float>(c.centerX));
        pairs.push_back(static_cast<float>(c.width));
      }
      m.clusters.emplace_back(std::move(pairs));
    } else {
      // An explicit none keeps this list in step with the candidates; mirrorFault rejects a list
      // of another length.
      m.clusters.emplace_back(std::nullopt);
    }
    m.texts.push_back(s.text);
    m.icons.push_back(s.icon);
  }
  return m;
}

// The list lengths are compared first because the loops below index by them. The first fault found
// is the one reported.
std::optional<std::string> mirrorFault(const LabelMirror& m) {
  const std::size_t n = m.texts.size();
  if (m.ints.size() != LabelMirror::kInts * n) return "the integer array does not hold 9 entries per candidate";
  if (m.doubles.size() != LabelMirror::kDoubles * n) return "the number array does not hold 7 entries per candidate";
  if (m.icons.size() != n || m.clusters.size() != n) return "the icon or cluster list is not one per candidate";
  if (m.pathDistances.size() != m.pathPoints.size()) return "the path lists differ in length";
  const std::size_t features = m.featureProperties.size();
  if (m.featureTypes.size() != features || m.featureIds.size() != features) {
    return "the feature lists differ in length";
  }
  for (std::size_t p = 0; p < m.pathPoints.size(); ++p) {
    const auto vertices = m.pathDistances[p].size();
    // The distances give the vertex count, so three distances require six coordinates.
    if (vertices < 2 || m.pathPoints[p].size() != 2 * vertices) {
      return "path " + std::to_string(p) + " is not two or more vertices with a distance each";
    }
  }
  for (std::size_t f = 0; f < features; ++f) {
    if (!knownGeometryType(m.featureTypes[f])) return "feature " + std::to_string(f) + " has an unknown geometry type";
  }
  for (std::size_t i = 0; i < n; ++i) {
    // Rows lie end to end: candidate 2 starts at entry 18.
    const std::int32_t* v = &m.ints[LabelMirror::kInts * i];
    if (v[1] != 0 && v[1] != 1) return "the along-line flag is neither 0 nor 1" + at(i);
    // The size is cast to a signed type so that -1, meaning no path, compares as less than it.
    // Compared unsigned, -1 would become a huge number and every candidate without a path would be
    // refused.
    if (v[2] < -1 || v[2] >= static_cast<std::int64_t>(m.pathPoints.size())) return "path index out of range" + at(i);
    if (v[3] < 0 || v[3] >= static_cast<std::int64_t>(features)) return "feature index out of range" + at(i);
    if (v[6] < 0 || v[6] > TileKey::kMaxZoom) return "source tile zoom out of range" + at(i);
    if (m.clusters[i] && m.clusters[i]->size() % 2 != 0) return "clusters are not (centre, width) pairs" + at(i);
  }
  return std::nullopt;
}

std::vector<WorkerSymbol> adoptMirror(const LabelMirror& m, const Theme& theme) {
  // Checked before anything is built, so a caller gets either the full list or an exception.
  if (auto fault = mirrorFault(m)) throw LabelMirrorError("malformed label mirror: " + *fault);
  std::vector<std::shared_ptr<const SymbolPath>> paths;
  paths.reserve(m.pathPoints.size());
  for (std::size_t p = 0; p < m.pathPoints.size(); ++p) {
    // One object per distinct path, which its candidates share again as they did before mirroring.
    paths.push_back(std::make_shared<const SymbolPath>(m.pathPoints[p], m.pathDistances[p]));
  }
  const auto& layers = theme.layers();
  // Full length from the start: a skipped candidate leaves an empty entry, and entry i still
  // belongs to candidate i.
  std::vector<WorkerSymbol> out(m.size());
  for (std::size_t i = 0; i < m.size(); ++i) {
    const std::int32_t* v = &m.ints[LabelMirror::kInts * i];
    const double* d = &m.doubles[LabelMirror::kDoubles * i];
    const std::int32_t layerIndex = v[0];
    // The theme may have changed since the mirror was made.
    if (layerIndex < 0 || static_cast<std::size_t>(layerIndex) >= layers.size()) continue;
    const ThemeLayerPtr& layer = layers[static_cast<std::size_t>(layerIndex)];
    // The static cast below relies on this type check.
    if (!layer || layer->type() != ThemeLayerType::symbol) continue;

    auto s = std::make_shared<SymbolInstance>();
    s->layer = std::static_pointer_cast<SymbolThemeLayer>(layer);
    s->layerIndex = layerIndex;
    s->anchor = QPointF(d[0], d[1]);
    s->angle = d[2];
    s->alongLine = v[1] == 1;
    if (v[2] >= 0) s->path = paths[static_cast<std::size_t>(v[2])];
    s->pathDistance = d[3];
    s->text = m.texts[i];
    s->icon = m.icons[i];
    s->sortKey = d[4];
    const auto feature = static_cast<std::size_t>(v[3]);
    s->properties = m.featureProperties[feature];
    // mirrorFault has already refused unknown types, so the optional holds a value here.
    s->geometryType = *knownGeometryType(m.featureTypes[feature]);
    s->featureId = m.featureIds[feature];
    s->featureIndex = v[4];
    s->anchorIndex = v[5];
    s->sourceKey = TileKey(v[6], v[7], v[8]);
    out[i].instance = std::move(s);

    const double width = d[5], height = d[6];
    // Unmeasured text fails on its width of -1, and a NaN width fails the same comparison. The
    // candidate itself is kept, with measured left null.
    if (width >= 0 && std::isfinite(width) && std::isfinite(height)) {
      std::vector<TextCluster> clusters;
      // Measured text without clusters still gets its size, with an empty cluster list.
      if (const auto& pairs = m.clusters[i]) {
        clusters.reserve(pairs->size() / 2);
        for (std::size_t c = 0; c + 1 < pairs->size(); c += 2) {
          TextCluster cluster;
          cluster.centerX = (*pairs)[c];
          cluster.width = (*pairs)[c + 1];
          clusters.push_back(std::move(cluster));
        }
      }
      out[i].measured = std::make_shared<const MeasuredText>(QSizeF(width, height), std::move(clusters));
    }
  }
  return out;
}

}  // namespace tilevane::labels
