// The label mirror: shared line parts and features travel once, texts the
// painter has not measured travel as -1, clusters only for curve-safe line
// labels, the worker rebuilds one entry per candidate against its theme, and
// a malformed mirror is refused with the fault named.
#include "tilevane/labelpainter/worker/label_mirror.h"

#include <gtest/gtest.h>

#include <functional>

#include "tilevane/labelpainter/worker/label_worker_support.h"

namespace tilevane::labels {
namespace {

using testing::listOf;
using testing::pointLabel;
using testing::symbolLayer;
using testing::workerTheme;

// Each call builds a new map object. Features are told apart by that object, so labels meant to
// share a feature must share one returned value.
ExprValue propertiesNamed(const char16_t* name) {
  MapBuilder builder;
  builder.set(u"name", ExprValue::text(name));
  return builder.build();
}

TextCluster clusterOf(std::u16string text, double centerX, double width) {
  TextCluster c;
  c.text = std::move(text);
  c.centerX = centerX;
  c.width = width;
  return c;
}

// 10 pixels a character, 16 high; clusters of 10 pixels each.
std::optional<TextMeasurement> fixedMeasure(const SymbolInstance& s, bool withClusters) {
  // Widths follow from the text length, so expected numbers can be worked out by hand: "Valiasr"
  // has 7 characters and measures 70 × 16.
  TextMeasurement m{QSizeF(10.0 * static_cast<double>(s.text.size()), 16), {}};
  if (withClusters) {
    // Cluster i is centred at 10i + 5, so the second one lies at 15.
    for (std::size_t i = 0; i < s.text.size(); ++i) m.clusters.push_back(clusterOf(s.text.substr(i, 1), 10.0 * i + 5, 10));
  }
  return m;
}

std::vector<SymbolInstance> roadLabels(const std::shared_ptr<const Theme>& theme) {
  // The path runs 100 pixels right and then 100 down, with the running distance at each vertex. It
  // is made once, outside the loop, so that the three labels hold the same object.
  auto path = std::make_shared<const SymbolPath>(std::vector<float>{0, 0, 100, 0, 100, 100},
                                                 std::vector<float>{0, 100, 200});
  const ExprValue properties = propertiesNamed(u"Valiasr");
  std::vector<SymbolInstance> out;
  for (int i = 0; i < 3; ++i) {
    SymbolInstance s = pointLabel(theme, u"Valiasr", 20.0 + 40 * i, 0, properties, 7);
    // pointLabel sets layer 1. The label is moved to layer 2, and the pointer and the index must
    // change together, because the mirror carries the index.
    s.layer = symbolLayer(theme, 2);
    s.layerIndex = 2;
    s.alongLine = true;
    s.path = path;
    // The anchors at 20, 60 and 100 lie on the first, horizontal stretch, where the distance along
    // the path equals x.
    s.pathDistance = 20.0 + 40 * i;
    s.angle = 0.25 * i;
    s.anchorIndex = i;
    s.sortKey = -1.5;
    out.push_back(std::move(s));
  }
  return out;
}

TEST(LabelMirror, ThreeAnchorsOfOneFeatureOnOneLinePartShareOnePathAndOneFeature) {
  const auto theme = workerTheme();
  const auto symbols = roadLabels(theme);
  const LabelMirror m = mirrorOf(symbols, fixedMeasure);

  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m.pathPoints.size(), 1u);
  EXPECT_EQ(m.pathDistances.size(), 1u);
  EXPECT_EQ(m.featureProperties.size(), 1u);
  EXPECT_EQ(m.featureTypes, std::vector<std::u16string>{u"Point"});
  // Each candidate takes nine ints: layer index, along-line flag, path index, feature index, the
  // feature's number in its tile, anchor number, then the zoom, column and row of the source tile.
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(m.ints[9 * i + 2], 0) << "path index of " << i;
    EXPECT_EQ(m.ints[9 * i + 3], 0) << "feature index of " << i;
  }
  // The whole row of the second candidate, in the table's order.
  EXPECT_EQ(std::vector<std::int32_t>(m.ints.begin() + 9, m.ints.begin() + 18),
            (std::vector<std::int32_t>{2, 1, 0, 0, 7, 1, 14, 10500, 6400}));
  // Each candidate takes seven doubles: anchor x and y, angle, distance along the path, sort key,
  // then the measured width and height. The second label thus has x = 20 + 40 = 60 and a width of
  // 7 × 10 = 70.
  EXPECT_EQ(std::vector<double>(m.doubles.begin() + 7, m.doubles.begin() + 14),
            (std::vector<double>{60, 0, 0.25, 60, -1.5, 70, 16}));
  ASSERT_TRUE(m.clusters[1]);
  EXPECT_EQ(m.clusters[1]->size(), 14u) << "(centre, width) of each of seven clusters";
  // Entry 2 is the centre of the second cluster, since each cluster takes two entries.
  EXPECT_EQ((*m.clusters[1])[2], 15.f);
}

TEST(LabelMirror, DistinctFeaturesByPropertiesObjectTypeAndId) {
  const auto theme = workerTheme();
  const ExprValue a = propertiesNamed(u"Tehran");
  const ExprValue sameContent = propertiesNamed(u"Tehran");  // another map object
  std::vector<SymbolInstance> symbols{pointLabel(theme, u"Tehran", 1, 1, a, 0), pointLabel(theme, u"Tehran", 2, 2, a, 0),
                                      pointLabel(theme, u"Tehran", 3, 3, a, 1),
                                      pointLabel(theme, u"Tehran", 4, 4, sameContent, 0)};
  const LabelMirror m = mirrorOf(symbols, fixedMeasure);
  // Four candidates give three features: the first two share map, type and id, the third has
  // another id and the fourth another map.
  EXPECT_EQ(m.featureProperties.size(), 3u);
  EXPECT_EQ(m.ints[3], 0);
  EXPECT_EQ(m.ints[9 + 3], 0) << "the same map, type and id";
  EXPECT_EQ(m.ints[18 + 3], 1) << "another id";
  EXPECT_EQ(m.ints[27 + 3], 2) << "an equal map is still another object";
}

TEST(LabelMirror, MeasuresOnlyLaidOutTextsAndGivesClustersOnlyToCurveSafeLineLabels) {
  const auto theme = workerTheme();
  const ExprValue p = propertiesNamed(u"x");
  // The road label brings a style memo from pointLabel, so it counts as laid out, and so does its
  // Persian copy.
  auto road = roadLabels(theme)[0];
  auto persianRoad = road;
  persianRoad.text = u"خیابان ولی‌عصر";  // not curve-safe: one upright block
  std::vector<SymbolInstance> symbols{
      pointLabel(theme, u"Tabriz", 10, 10, p),                       // measured point label
      pointLabel(theme, u"Shiraz", 20, 20, p, 0, /*measured=*/false),  // never laid out
      road, persianRoad};
  int asked = 0;
  const LabelMirror m = mirrorOf(symbols, [&](const SymbolInstance& s, bool withClusters) {
    ++asked;
    return fixedMeasure(s, withClusters);
  });
  EXPECT_EQ(asked, 3) << "a candidate without a style memo was never laid out";
  // Entry 5 of a row is the width: six letters of "Tabriz" at 10 pixels each.
  EXPECT_EQ(m.doubles[5], 60);
  EXPECT_FALSE(m.clusters[0]) << "a point label has no clusters even when measured";
  EXPECT_EQ(m.doubles[7 + 5], -1);
  EXPECT_EQ(m.doubles[7 + 6], -1);
  EXPECT_FALSE(m.clusters[1]);
  EXPECT_TRUE(m.clusters[2]);
  EXPECT_FALSE(m.clusters[3]) << "a text that is not curve-safe";
  // The Persian road, row 3 starting at 21, goes without clusters but keeps its measured size, so
  // it can still be placed as one block.
  EXPECT_GT(m.doubles[21 + 5], 0);

  // Evicted from the cache: the measure knows nothing of it.
  const LabelMirror evicted = mirrorOf(symbols, [](const SymbolInstance&, bool) { return std::nullopt; });
  // The style memo alone is not enough. When the measure returns nothing, the text travels as -1
  // and without clusters, just like one that was never laid out.
  EXPECT_EQ(evicted.doubles[5], -1);
  EXPECT_FALSE(evicted.clusters[2]);
}

TEST(LabelMirror, AdoptedOnTheWorkerEveryCandidateComesBackWithItsMeasuredText) {
  const auto theme = workerTheme();
  auto symbols = roadLabels(theme);
  symbols.push_back(pointLabel(theme, u"Shiraz", 20, 30, propertiesNamed(u"Shiraz"), 3, false));
  symbols.back().icon = u"city";
  const LabelMirror m = mirrorOf(symbols, fixedMeasure);
  // The clone has layer objects of its own, so the check below can tell the worker's layers from
  // those the symbols point to. The local name hides the helper function from here on.
  const auto workerTheme = theme->clone();
  const std::vector<WorkerSymbol> adopted = adoptMirror(m, *workerTheme);

  ASSERT_EQ(adopted.size(), symbols.size());
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    const SymbolInstance& from = symbols[i];
    ASSERT_TRUE(adopted[i].instance) << i;
    const SymbolInstance& s = *adopted[i].instance;
    EXPECT_EQ(s.layer.get(), workerTheme->layers()[static_cast<std::size_t>(from.layerIndex)].get())
        << "the worker's own layer";
    EXPECT_EQ(s.layerIndex, from.layerIndex);
    EXPECT_EQ(s.anchor, from.anchor);
    EXPECT_EQ(s.angle, from.angle);
    EXPECT_EQ(s.alongLine, from.alongLine);
    EXPECT_EQ(s.pathDistance, from.pathDistance);
    EXPECT_EQ(s.text, from.text);
    EXPECT_EQ(s.icon, from.icon);
    EXPECT_EQ(s.sortKey, from.sortKey);
    // The identity is compared, not the content: the property map itself is passed on and not
    // rebuilt.
    EXPECT_EQ(s.properties.identity(), from.properties.identity());
    EXPECT_EQ(s.geometryType, from.geometryType);
    EXPECT_EQ(s.featureId, from.featureId);
    EXPECT_EQ(s.sourceKey, from.sourceKey);
    EXPECT_EQ(s.featureIndex, from.featureIndex);
    EXPECT_EQ(s.anchorIndex, from.anchorIndex);
    EXPECT_FALSE(s.styleMemo);
    EXPECT_EQ(s.continuityKey(), from.continuityKey());
  }
  ASSERT_TRUE(adopted[0].instance->path);
  // Both candidates carried path index 0, so one rebuilt path has to serve them both.
  EXPECT_EQ(adopted[0].instance->path, adopted[2].instance->path) << "one line part, rebuilt once";
  EXPECT_EQ(adopted[0].instance->path->points(), symbols[0].path->points());
  // Equal points in a different object: the worker gets its own path built from the numbers in the
  // mirror.
  EXPECT_NE(adopted[0].instance->path.get(), symbols[0].path.get());
  ASSERT_TRUE(adopted[1].measured);
  EXPECT_EQ(adopted[1].measured->size(), QSizeF(70, 16));
  ASSERT_EQ(adopted[1].measured->clusters().size(), 7u);
  EXPECT_EQ(adopted[1].measured->clusters()[1], clusterOf(u"", 15, 10)) << "clusters travel without their text";
  EXPECT_FALSE(adopted[3].measured) << "unmeasured: no drawable text on the worker";
  // The added point label has no path, and that survives the trip as a null pointer.
  EXPECT_FALSE(adopted[3].instance->path);
}

TEST(LabelMirror, ACandidateWhoseLayerIsNoLongerASymbolLayerIsAnEmptyEntry) {
  const auto theme = workerTheme();
  std::vector<SymbolInstance> symbols{pointLabel(theme, u"a", 1, 1, propertiesNamed(u"a")),
                                      pointLabel(theme, u"b", 2, 2, propertiesNamed(u"b")),
                                      pointLabel(theme, u"c", 3, 3, propertiesNamed(u"c"))};
  // Just the index is changed and the layer pointer still names a symbol layer, so the outcome
  // shows that the index decides on the worker.
  symbols[0].layerIndex = 0;  // the background now
  symbols[2].layerIndex = 3;  // past the end
  const auto adopted = adoptMirror(mirrorOf(symbols, fixedMeasure), *theme);
  ASSERT_EQ(adopted.size(), 3u) << "one entry per candidate, so the pass's id count still matches";
  EXPECT_FALSE(adopted[0].instance);
  EXPECT_TRUE(adopted[1].instance);
  EXPECT_FALSE(adopted[2].instance);
}

TEST(LabelMirror, AMalformedMirrorIsRefusedWithItsFaultNamed) {
  const auto theme = workerTheme();
  // This mirror has three candidates, one path and one feature, so index 0 is the sole valid one
  // in both lists and 1 is already out of range.
  const LabelMirror sound = mirrorOf(roadLabels(theme), fixedMeasure);
  ASSERT_FALSE(mirrorFault(sound));
  ASSERT_FALSE(mirrorFault(LabelMirror{})) << "an empty mirror is sound";

  // Each case damages one thing and names a piece of the expected message. Offsets such as 9 + 2
  // reach the second candidate's row, so a check of the first row alone would not do. For paths -2
  // is the bad value, as a label may have no path, while a feature index of -1 is already a fault.
  const struct {
    const char* fault;
    std::function<void(LabelMirror&)> spoil;
  } cases[] = {
      {"9 entries per candidate", [](LabelMirror& m) { m.ints.pop_back(); }},
      {"7 entries per candidate", [](LabelMirror& m) { m.doubles.push_back(0); }},
      {"one per candidate", [](LabelMirror& m) { m.icons.pop_back(); }},
      {"one per candidate", [](LabelMirror& m) { m.clusters.emplace_back(); }},
      {"path lists differ", [](LabelMirror& m) { m.pathDistances.clear(); }},
      {"feature lists differ", [](LabelMirror& m) { m.featureIds.emplace_back(); }},
      {"two or more vertices", [](LabelMirror& m) { m.pathPoints[0].pop_back(); }},
      {"two or more vertices", [](LabelMirror& m) { m.pathPoints[0] = {1, 1}, m.pathDistances[0] = {0}; }},
      {"unknown geometry type", [](LabelMirror& m) { m.featureTypes[0] = u"Circle"; }},
      {"along-line flag", [](LabelMirror& m) { m.ints[9 + 1] = 2; }},
      {"path index out of range", [](LabelMirror& m) { m.ints[9 + 2] = 1; }},
      {"path index out of range", [](LabelMirror& m) { m.ints[9 + 2] = -2; }},
      {"feature index out of range", [](LabelMirror& m) { m.ints[9 + 3] = 1; }},
      {"feature index out of range", [](LabelMirror& m) { m.ints[9 + 3] = -1; }},
      {"zoom out of range", [](LabelMirror& m) { m.ints[9 + 6] = -1; }},
      {"(centre, width) pairs", [](LabelMirror& m) { m.clusters[2]->pop_back(); }},
  };
  for (const auto& c : cases) {
    // Working on a copy keeps the faults of earlier cases out of this one.
    LabelMirror m = sound;
    c.spoil(m);
    const auto fault = mirrorFault(m);
    ASSERT_TRUE(fault) << c.fault;
    EXPECT_NE(fault->find(c.fault), std::string::npos) << *fault;
    try {
      // adoptMirror has to run the same check and throw. If it returns, the next line records the
      // failure.
      adoptMirror(m, *theme);
      ADD_FAILURE() << "adopted despite: " << c.fault;
    } catch (const LabelMirrorError& error) {
      EXPECT_NE(std::string(error.what()).find(c.fault), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace tilevane::labels
