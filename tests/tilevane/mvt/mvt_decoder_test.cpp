/*
 * Checks the vector tile decoder by writing protobuf messages by hand, decoding them and comparing
 * the result with values worked out from the input. Geometry commands are wrapped into a feature,
 * then a layer, then a tile; after decoding, a feature's tags and parts are read through its
 * layer, because the layer's arrays hold them for its features together. The helpers therefore
 * copy a feature out before its tile goes away. Later tests turn to values, properties, unknown
 * fields, broken framing and decoding into a tile that already holds data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "proto_writer.h"
#include "tilevane/mvt/mvt_decoder.h"

using tilevane::decodeMvt;
using tilevane::MvtFeature;
using tilevane::MvtFormatError;
using tilevane::MvtGeomType;
using tilevane::MvtTile;
using tilevane::MvtValue;
using tilevane::testing::cmd;
using tilevane::testing::Proto;
using tilevane::testing::zz;

namespace {

MvtTile decode(const Proto& p) { return decodeMvt(p.data()); }

// A tile with one layer holding the given feature messages.
Proto tileWith(std::vector<Proto> features, Proto layer = Proto().text(1, "l")) {
  for (const auto& f : features) layer.message(2, f);
  return Proto().message(3, layer);
}

// Field 3 is the geometry type (1 point, 2 line, 3 polygon) and field 4 the command stream. An
// empty geometry leaves field 4 out altogether, which is how a feature without geometry is made.
Proto feature(std::uint32_t type, const std::vector<std::uint32_t>& geometry) {
  Proto f;
  f.field(3, type);
  if (!geometry.empty()) f.packed(4, geometry);
  return f;
}

// A feature with its tags and parts copied out of the layer's arrays.
struct OwnFeature : MvtFeature {
  std::vector<std::uint32_t> tags;
  std::vector<std::vector<float>> geometry;
  std::vector<double> ringAreas;  // polygons only
};

// The base part is a plain copy of f, while tags and points are copied out of the layer's arrays.
// The vectors stay valid after the layer is gone; asking for a part again still needs the layer.
OwnFeature own(const tilevane::MvtLayer& layer, const MvtFeature& f) {
  OwnFeature o{f, {}, {}, {}};
  const auto tags = layer.tags(f);
  o.tags.assign(tags.begin(), tags.end());
  for (std::size_t k = 0; k < f.partCount(); ++k) {
    const auto part = layer.part(f, k);
    o.geometry.emplace_back(part.begin(), part.end());
    if (f.type == MvtGeomType::polygon) o.ringAreas.push_back(layer.ringArea(f, k));
  }
  return o;
}

// The single feature of a one-feature tile, or none when it was dropped.
std::optional<OwnFeature> only(const Proto& tile) {
  // The tile lives only inside this function, so the feature has to be copied with own before
  // returning. A tile without layers makes at(0) throw instead of passing for a dropped feature.
  auto t = decode(tile);
  if (t.layers.at(0).features.empty()) return std::nullopt;
  return own(t.layers[0], t.layers.at(0).features.at(0));
}

// Catches the decoder's own format error and nothing else, so another exception type fails the
// test by escaping. A decode that succeeds shows up as "no error" in the comparison.
std::string errorOf(const std::vector<std::uint8_t>& bytes) {
  try {
    decodeMvt(bytes);
  } catch (const MvtFormatError& e) {
    return e.what();
  }
  return "no error";
}

// Closed square with clockwise-on-screen winding (positive area), 10 wide.
const std::vector<std::uint32_t> kSquareCw = {cmd(1, 1), zz(0), zz(0), cmd(2, 3), zz(10), zz(0), zz(0), zz(10),
                                              zz(-10), zz(0), cmd(7, 1)};

}  // namespace

TEST(MvtDecoder, EmptyAndDefaultLayer) {
  // Zero bytes are a valid message with no fields, hence a tile without layers and not an error.
  EXPECT_TRUE(decodeMvt({}).layers.empty());
  auto t = decode(Proto().message(3, Proto()));
  ASSERT_EQ(t.layers.size(), 1u);
  EXPECT_EQ(t.layers[0].name, "");
  EXPECT_EQ(t.layers[0].extent, 4096);
  // Field 5 is the extent. Protobuf lets a single-valued field occur repeatedly and the last one
  // counts, so 8192 replaces 512.
  auto named = decode(Proto().message(3, Proto().text(1, "a").field(5, 512).text(1, "b").field(5, 8192).field(15, 2)));
  EXPECT_EQ(named.layers[0].name, "b");  // last one wins
  EXPECT_EQ(named.layers[0].extent, 8192);
}

TEST(MvtDecoder, DropsFeaturesWithoutTypeOrGeometry) {
  // Three of the four go: type 0, a polygon with no geometry field, and type 9, which names no
  // geometry. Their commands are otherwise the valid square that survives in the fourth.
  auto t = decode(tileWith({feature(0, kSquareCw), feature(3, {}), feature(9, kSquareCw), feature(3, kSquareCw)}));
  ASSERT_EQ(t.layers[0].features.size(), 1u);
  EXPECT_EQ(t.layers[0].features[0].type, MvtGeomType::polygon);
}

// Features share their layer's arrays; one dropped after some of its points
// were read leaves nothing behind for the next one.
TEST(MvtDecoder, DroppedFeatureLeavesTheSharedArraysClean) {
  Proto a = feature(2, {cmd(1, 1), zz(1), zz(1), cmd(2, 1), zz(2), zz(0)});
  a.packed(2, {0, 0});
  // Reaches (5, 5), (6, 6) and (7, 7) before the unknown command 3 drops the feature, so points
  // have been read by the time it fails.
  Proto dropped = feature(2, {cmd(1, 1), zz(5), zz(5), cmd(2, 2), zz(1), zz(1), zz(1), zz(1), cmd(3, 1)});
  dropped.packed(2, {1, 1, 0, 1});
  Proto b = feature(3, kSquareCw);
  b.packed(2, {0, 1});
  const auto t = decode(tileWith({a, dropped, b}));
  const auto& layer = t.layers.at(0);
  ASSERT_EQ(layer.features.size(), 2u);
  const OwnFeature first = own(layer, layer.features[0]);
  const OwnFeature second = own(layer, layer.features[1]);
  EXPECT_EQ(first.geometry, (std::vector<std::vector<float>>{{1, 1, 3, 1}}));
  EXPECT_EQ(first.tags, (std::vector<std::uint32_t>{0, 0}));
  EXPECT_TRUE(first.ringAreas.empty());
  // The cursor starts afresh in every feature.
  EXPECT_EQ(second.geometry, (std::vector<std::vector<float>>{{0, 0, 10, 0, 10, 10, 0, 10}}));
  EXPECT_EQ(second.tags, (std::vector<std::uint32_t>{0, 1}));
  EXPECT_EQ(second.ringAreas, (std::vector<double>{100}));
  // The line has 2 points and the square 4, so 6 * 2 = 12 floats. Leftovers of the dropped
  // feature's three points would make it 18, and its tags would raise 4 to 8.
  EXPECT_EQ(layer.coords.size(), 12u);
  EXPECT_EQ(layer.tagData.size(), 4u);
  EXPECT_EQ(layer.parts.size(), 2u);
}

TEST(MvtDecoder, PolygonRingsAreasAndBoundingBox) {
  auto f = only(tileWith({feature(3, kSquareCw)}));
  ASSERT_TRUE(f);
  // ClosePath adds no point: the ring keeps its 4 corners and the edge back to the first is
  // implied.
  EXPECT_EQ(f->geometry, (std::vector<std::vector<float>>{{0, 0, 10, 0, 10, 10, 0, 10}}));
  EXPECT_EQ(f->ringAreas, (std::vector<double>{100}));
  EXPECT_EQ(f->minX, 0);
  EXPECT_EQ(f->maxX, 10);
  EXPECT_EQ(f->maxY, 10);
  EXPECT_EQ(f->id, 0);
}

TEST(MvtDecoder, ShortRingsAreDiscardedAndCollinearRingsKept) {
  // Two-point ring discarded, then a square: only the square stays.
  auto f = only(tileWith({feature(3, {cmd(1, 1), zz(-50), zz(-50), cmd(2, 1), zz(1), zz(1), cmd(7, 1), cmd(1, 1),
                                      zz(50), zz(50), cmd(2, 3), zz(10), zz(0), zz(0), zz(10), zz(-10), zz(0),
                                      cmd(7, 1)})}));
  ASSERT_TRUE(f);
  // The cursor still moves through the discarded ring. It stands at (-49, -49) when the square's
  // MoveTo adds (50, 50), which gives the start at (1, 1).
  EXPECT_EQ(f->geometry, (std::vector<std::vector<float>>{{1, 1, 11, 1, 11, 11, 1, 11}}));
  EXPECT_EQ(f->minX, 1);  // the discarded ring does not widen the box
  // Once its only ring is discarded the polygon has no parts left, so the whole feature is
  // dropped.
  EXPECT_FALSE(only(tileWith({feature(3, {cmd(1, 1), zz(5), zz(5), cmd(2, 1), zz(1), zz(1), cmd(7, 1)})})));

  // A collinear ring (area 0) first: the winding decision looks past it.
  auto g = only(tileWith({feature(3, {cmd(1, 1), zz(0), zz(0), cmd(2, 2), zz(1), zz(1), zz(1), zz(1), cmd(7, 1),
                                      cmd(1, 1), zz(-2), zz(-2), cmd(2, 3), zz(0), zz(10), zz(10), zz(0), zz(0),
                                      zz(-10), cmd(7, 1)})}));
  ASSERT_TRUE(g);
  ASSERT_EQ(g->ringAreas.size(), 2u);
  // The first ring's 0 says nothing about winding. The second ring comes in with area -100, so it
  // decides: all rings are reversed and its sign turns positive.
  EXPECT_EQ(g->ringAreas[0], 0);
  EXPECT_EQ(g->ringAreas[1], 100);  // was counter-clockwise: reversed
  EXPECT_EQ(g->geometry[1], (std::vector<float>{10, 0, 10, 10, 0, 10, 0, 0}));
  EXPECT_EQ(g->geometry[0], (std::vector<float>{2, 2, 1, 1, 0, 0}));  // every ring reversed
}

TEST(MvtDecoder, CounterClockwiseFirstRingReversesEveryRing) {
  // Exterior counter-clockwise on screen, hole clockwise: the writer used the
  // other convention, so both flip.
  auto f = only(tileWith({feature(3, {cmd(1, 1), zz(0), zz(0), cmd(2, 3), zz(0), zz(10), zz(10), zz(0), zz(0), zz(-10),
                                      cmd(7, 1), cmd(1, 1), zz(-8), zz(2), cmd(2, 3), zz(4), zz(0), zz(0), zz(4),
                                      zz(-4), zz(0), cmd(7, 1)})}));
  ASSERT_TRUE(f);
  // As written the areas are -100 and 16. Reversing both rings swaps the signs, so the exterior is
  // positive, the hole negative, and their relation is kept.
  EXPECT_EQ(f->ringAreas, (std::vector<double>{100, -16}));
  EXPECT_EQ(f->geometry[0], (std::vector<float>{10, 0, 10, 10, 0, 10, 0, 0}));
  EXPECT_EQ(f->geometry[1], (std::vector<float>{2, 6, 6, 6, 6, 2, 2, 2}));

  auto flat = only(tileWith({feature(3, {cmd(1, 1), zz(0), zz(0), cmd(2, 2), zz(1), zz(0), zz(1), zz(0), cmd(7, 1)})}));
  ASSERT_TRUE(flat);
  EXPECT_EQ(flat->geometry[0], (std::vector<float>{0, 0, 1, 0, 2, 0}));  // all areas 0: unchanged
}

TEST(MvtDecoder, LineMoveToOpensOnePartPerPair) {
  auto f = only(tileWith({feature(2, {cmd(1, 3), zz(1), zz(1), zz(1), zz(1), zz(1), zz(1), cmd(2, 1), zz(4), zz(0)})}));
  ASSERT_TRUE(f);
  // The three moves reach (1, 1), (2, 2) and (3, 3), each opening a part. The first two hold a
  // single point, which makes no line, so only the part continued by LineTo remains.
  EXPECT_EQ(f->geometry, (std::vector<std::vector<float>>{{3, 3, 7, 3}}));
  EXPECT_TRUE(f->ringAreas.empty());
}

TEST(MvtDecoder, CountsAreCutToTheParametersLeft) {
  // MoveTo count 5 with 4 parameters: two moves, then the stream ends.
  auto f = only(tileWith({feature(1, {cmd(1, 5), zz(1), zz(2), zz(3), zz(4)})}));
  ASSERT_TRUE(f);
  EXPECT_EQ(f->geometry, (std::vector<std::vector<float>>{{1, 2, 4, 6}}));
  // LineTo claims 9 points but one pair is left, so it is read as count 1. The feature is kept
  // with what was there.
  auto g = only(tileWith({feature(2, {cmd(1, 1), zz(0), zz(0), cmd(2, 9), zz(5), zz(5)})}));
  ASSERT_TRUE(g);
  EXPECT_EQ(g->geometry, (std::vector<std::vector<float>>{{0, 0, 5, 5}}));
}

TEST(MvtDecoder, MalformedCommandsDropTheFeature) {
  EXPECT_FALSE(only(tileWith({feature(2, {cmd(2, 1), zz(1), zz(1)})})));  // LineTo without a part
  // Command 3 is none of MoveTo (1), LineTo (2) or ClosePath (7). The good line before it does not
  // save the feature.
  EXPECT_FALSE(only(tileWith({feature(2, {cmd(1, 1), zz(0), zz(0), cmd(2, 1), zz(5), zz(5), cmd(3, 1)})})));
  EXPECT_FALSE(only(tileWith({feature(2, {cmd(0, 0)})})));
}

TEST(MvtDecoder, MultiPointIsOnePart) {
  // Unlike in a line, a MoveTo count above 1 does not open new parts here. The deltas sum to (5,
  // 5), (6, 4) and (4, 7), so y runs from 4 to 7.
  auto f = only(tileWith({feature(1, {cmd(1, 3), zz(5), zz(5), zz(1), zz(-1), zz(-2), zz(3)})}));
  ASSERT_TRUE(f);
  EXPECT_EQ(f->geometry, (std::vector<std::vector<float>>{{5, 5, 6, 4, 4, 7}}));
  EXPECT_EQ(f->minY, 4);
  EXPECT_EQ(f->maxY, 7);
}

TEST(MvtDecoder, CursorPersistsAcrossPartsAndUsesFullRange) {
  // Large deltas accumulate in 64 bits before narrowing to float.
  auto f = only(tileWith({feature(1, {cmd(1, 2), zz(2147483647), zz(0), zz(2147483647), zz(0)})}));
  ASSERT_TRUE(f);
  // Index 2 is the second point's x, 2 * 2147483647 = 4294967294. A 32-bit cursor would wrap to
  // -2.
  EXPECT_EQ(f->geometry[0][2], static_cast<float>(4294967294.0));
}

// Runs of points of every length from small, large and extreme deltas: the
// floats and the box are those of the 64-bit sums, however the decoder
// groups the points (short deltas go two points at a time).
TEST(MvtDecoder, PointRunsGiveTheirSumsAndBox) {
  // The fixed seed repeats the same deltas on each run, so a failing case can be reproduced.
  std::mt19937 rng(11);
  // As zigzag varints these deltas take at most 2, 4 and 5 bytes, so short and long encodings both
  // occur.
  const std::int32_t magnitudes[] = {100, 1 << 20, 2147483647};
  for (const std::uint32_t type : {1u, 2u}) {
    for (const std::int32_t magnitude : magnitudes) {
      // A line needs at least 2 points to survive. Going up to 9 covers even and odd run lengths,
      // so a decoder taking points in pairs also meets a point left over.
      for (std::uint32_t points = 2; points <= 9; ++points) {
        std::uniform_int_distribution<std::int64_t> delta(-static_cast<std::int64_t>(magnitude), magnitude);
        // A first point, then the rest: a multipoint in one command, a line
        // as MoveTo and a LineTo run.
        std::vector<std::uint32_t> geometry{cmd(1, type == 1 ? points : 1)};
        std::vector<float> expected;
        std::int64_t x = 0, y = 0;
        for (std::uint32_t k = 0; k < points; ++k) {
          // The LineTo command belongs after the first pair. Three points give MoveTo 1, a pair,
          // LineTo 2, then two pairs.
          if (type == 2 && k == 1) geometry.push_back(cmd(2, points - 1));
          const auto dx = static_cast<std::int32_t>(delta(rng)), dy = static_cast<std::int32_t>(delta(rng));
          geometry.push_back(zz(dx));
          geometry.push_back(zz(dy));
          // The sum stays in 64 bits and is narrowed afresh for each point. Nine of the largest
          // deltas pass the 32-bit range, and adding up floats instead would carry rounding errors
          // from point to point.
          x += dx;
          y += dy;
          expected.push_back(static_cast<float>(x));
          expected.push_back(static_cast<float>(y));
        }
        const auto f = only(tileWith({feature(type, geometry)}));
        const std::string where = "type " + std::to_string(type) + ", up to " + std::to_string(magnitude) + ", " +
                                  std::to_string(points) + " points";
        ASSERT_TRUE(f) << where;
        ASSERT_EQ(f->geometry, (std::vector<std::vector<float>>{expected})) << where;
        // The box is taken from the narrowed floats, so exact equality can be asked for even where
        // the sums were rounded.
        float minX = expected[0], minY = expected[1], maxX = expected[0], maxY = expected[1];
        for (std::size_t k = 0; k < expected.size(); k += 2) {
          minX = std::min(minX, expected[k]);
          maxX = std::max(maxX, expected[k]);
          minY = std::min(minY, expected[k + 1]);
          maxY = std::max(maxY, expected[k + 1]);
        }
        EXPECT_EQ(f->minX, minX) << where;
        EXPECT_EQ(f->minY, minY) << where;
        EXPECT_EQ(f->maxX, maxX) << where;
        EXPECT_EQ(f->maxY, maxY) << where;
      }
    }
  }
}

TEST(MvtDecoder, ValuesOfEveryKind) {
  Proto layer;
  layer.text(1, "v").text(3, "s").text(3, "k");
  layer.message(4, Proto().text(1, "text"));
  layer.message(4, Proto().fixed32(2, 1.5f));
  layer.message(4, Proto().fixed64(3, -2.25));
  layer.message(4, Proto().field(4, static_cast<std::uint64_t>(-7)));
  // All 64 bits set is the largest unsigned value. Values are held as signed 64-bit integers, so
  // it comes out as -1.
  layer.message(4, Proto().field(5, ~std::uint64_t{0}));
  // Field 6 is zigzag coded: 1, 2 and 3 stand for -1, 1 and -2.
  layer.message(4, Proto().field(6, 1));
  layer.message(4, Proto().field(6, 2));
  layer.message(4, Proto().field(6, 3));
  layer.message(4, Proto().field(7, 5));
  // An empty value still takes its place in the list. Tags refer to values by index, so leaving it
  // out would shift the later ones.
  layer.message(4, Proto().field(9, 1));                           // no known field: empty
  layer.message(4, Proto().text(1, "first").field(4, 42));         // the last value field wins
  layer.message(4, Proto().bytes(1, {'a', 0xff, 'b', 0xe2, 0x82}));  // invalid UTF-8
  const auto t = decode(Proto().message(3, layer));
  // The stray 0xff and the cut-off sequence 0xe2 0x82 each become one replacement character. The
  // last literal is split before the b because b is a hex digit and would be read as part of the
  // \xBD escape.
  const std::vector<MvtValue> expected = {std::string("text"), 1.5, -2.25, std::int64_t{-7}, std::int64_t{-1},
                                          std::int64_t{-1}, std::int64_t{1}, std::int64_t{-2}, true,
                                          std::monostate{}, std::int64_t{42}, std::string("a\xEF\xBF\xBD" "b\xEF\xBF\xBD")};
  EXPECT_EQ(t.layers[0].values, expected);
}

TEST(MvtDecoder, PropertiesFollowTagsAndSkipBadIndices) {
  Proto layer;
  layer.text(1, "p").text(3, "a").text(3, "b").message(4, Proto().text(1, "x")).message(4, Proto().field(4, 2));
  Proto f = feature(1, {cmd(1, 1), zz(1), zz(1)});
  // Read as (key, value) pairs: a = "x", (1, 2) has no such value, b = 2, (5, 0) has no such key,
  // a = 2 replaces "x", and the last 1 has no partner.
  f.packed(2, {0, 0, 1, 2, 1, 1, 5, 0, 0, 1, 1});  // value index 2 == count: skipped; odd tail ignored
  f.field(1, 77);
  const auto t = decode(tileWith({f}, layer));
  const auto& feat = t.layers[0].features.at(0);
  EXPECT_EQ(feat.id, 77);
  const auto all = feat.decodeProperties(t.layers[0]);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all.at("a"), MvtValue(std::int64_t{2}));  // later pair overwrites
  EXPECT_EQ(all.at("b"), MvtValue(std::int64_t{2}));
  const std::unordered_set<std::string> wanted{"b"};
  // With a set of wanted keys only those are returned, so a is left out although its tags are
  // valid.
  EXPECT_EQ(feat.decodeProperties(t.layers[0], &wanted).size(), 1u);
}

TEST(MvtDecoder, UnknownFieldsAreSkippedByWireType) {
  Proto f = feature(1, {cmd(1, 1), zz(3), zz(4)});
  // Unknown fields in each supported wire type: 8 bytes, 4 bytes, length-delimited and varint.
  // Skipping one by the wrong size would put the reader in the middle of the next field.
  f.fixed64(9, 1.0).fixed32(10, 1.0f).text(11, "zz").field(12, 5);
  f.packed(2, {}).field(2, 3);  // unpacked tags are skipped
  // Unknown fields also stand before and after the layer and after the feature, so skipping is
  // checked at tile and layer level too.
  const auto t = decode(Proto().field(7, 1).message(3, Proto().message(2, f).field(99, 3)).fixed32(8, 0));
  ASSERT_EQ(t.layers.at(0).features.size(), 1u);
  EXPECT_TRUE(t.layers[0].tags(t.layers[0].features[0]).empty());
}

TEST(MvtDecoder, MalformedFramingFailsWithItsMessage) {
  using Bytes = std::vector<std::uint8_t>;
  struct Case {
    Bytes bytes;
    std::string error;
  };
  const Bytes layerPastEnd = Proto().key(3, 2).varint(100).raw({1, 2, 3}).data();
  // The feature claims 3 bytes and has them, but inside it field 4 claims 5 and only one is left.
  // The inner length has to be checked against the feature's end.
  const Bytes layerWithBadFeature =
      Proto().message(3, Proto().key(2, 2).varint(3).raw({0x22, 0x05, 0x09})).data();
  // Here the packed length is right, but both bytes say that another follows, so the varint runs
  // out at the end of the field.
  const Bytes badPacked = Proto().message(3, Proto().message(2, Proto().key(4, 2).varint(2).raw({0x80, 0x80}))).data();
  // A key byte is the field number times 8 plus the wire type: 0x1a is field 3, type 2, and 0x0b
  // is field 1, type 3. The varint case has 11 bytes, while 64 bits need at most 10.
  const Case cases[] = {
      {layerPastEnd, "truncated message"},
      {{0x1a}, "truncated varint"},
      {{0x1a, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, "varint too long"},
      {{0x09, 1, 2, 3}, "truncated field"},                 // fixed64 short
      {{0x0d, 1}, "truncated field"},                       // fixed32 short
      {{0x12, 0x05, 1}, "truncated field"},                 // unknown bytes field past end
      {{0x0b}, "unsupported wire type 3"},
      {{0x0f}, "unsupported wire type 7"},
      {layerWithBadFeature, "truncated packed field"},
      {badPacked, "truncated varint in packed field"},
      {Proto().message(3, Proto().key(1, 2).varint(9).raw({'a'})).data(), "truncated string"},
      {Proto().message(3, Proto().message(4, Proto().key(2, 5).raw({1, 2}))).data(), "truncated float"},
      {Proto().message(3, Proto().message(4, Proto().key(3, 1).raw({1, 2}))).data(), "truncated double"},
  };
  for (const auto& c : cases) EXPECT_EQ(errorOf(c.bytes), c.error);
}

// A tile kept for decoding into gives the same result as a fresh decode,
// whatever it held before: more layers, longer arrays, a failed decode.
TEST(MvtDecoder, DecodingIntoAKeptTileGivesWhatAFreshDecodeGives) {
  Proto line = feature(2, {cmd(1, 1), zz(1), zz(1), cmd(2, 1), zz(2), zz(0)});
  line.packed(2, {0, 0});
  // The kept tile's values are read over: a text over a text, over nothing
  // and nothing over a text (a value message with no value, or only an
  // unknown field, is empty).
  const Proto big = Proto()
                        .message(3, Proto()
                                        .text(1, "a")
                                        .text(3, "k")
                                        .message(4, Proto().text(1, "a text too long to be kept in place"))
                                        .message(4, Proto().text(1, "short"))
                                        .message(2, feature(3, kSquareCw))
                                        .message(2, line))
                        .message(3, Proto().text(1, "b").field(5, 512).message(2, feature(3, kSquareCw)));
  const Proto small = tileWith({feature(1, {cmd(1, 1), zz(3), zz(4)})}, Proto()
                                                                           .text(1, "c")
                                                                           .field(15, 2)
                                                                           .message(4, Proto())
                                                                           .message(4, Proto().field(8, 1))
                                                                           .message(4, Proto().text(1, "\xC3\xA9\xFF"))
                                                                           .message(4, Proto().field(4, 7)));
  // The checks below only compare one decode with another, so a mistake common to both would go
  // unseen. This pins down what the small tile's values really are.
  ASSERT_EQ(decode(small).layers.at(0).values,
            (std::vector<MvtValue>{MvtValue{}, MvtValue{}, std::string("\xC3\xA9\xEF\xBF\xBD"), std::int64_t{7}}));
  // A layer key followed by a length that breaks off, so the decode starts on a layer and then
  // throws.
  const std::vector<std::uint8_t> broken = {0x1a, 0x80};

  MvtTile kept;
  tilevane::decodeMvtInto(big.data(), kept);
  EXPECT_EQ(kept, decode(big));
  // Going from two layers to one, the second layer must vanish, and the two texts in the first
  // layer's value list must give way to empty values.
  tilevane::decodeMvtInto(small.data(), kept);
  EXPECT_EQ(kept, decode(small));
  EXPECT_THROW(tilevane::decodeMvtInto(broken, kept), MvtFormatError);
  // What the tile holds after the throw is not checked, only that the next decode into it is
  // unaffected.
  tilevane::decodeMvtInto(big.data(), kept);
  EXPECT_EQ(kept, decode(big));
  // Empty input must clear the layers left by the decode before it.
  tilevane::decodeMvtInto({}, kept);
  EXPECT_TRUE(kept.layers.empty());
}
