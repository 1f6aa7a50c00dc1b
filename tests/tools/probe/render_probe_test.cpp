/*
 * Drives the render, clipping and label ops through the probe and checks both the answers and the
 * images written. Each test sends all its requests in one runProbe call, asserts the number of
 * answers before indexing them, and reads images back from a temporary directory. The first test
 * compares a tile pixel by pixel with a golden file; the second compares which labels are drawn in
 * successive frames.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "probe_client.h"

using Json = nlohmann::ordered_json;

namespace {
const std::string kRender = std::string(ORVANTA_FIXTURES_DIR) + "/render/";
}  // namespace

TEST(RenderProbe, DrawsATileAsTheMapDoesIntoAPng) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string out = dir.filePath("tile.png").toStdString();
  // The display tile is a child of the source tile one zoom deeper: x 10477 = 2 * 5238 + 1 and y
  // 25332 = 2 * 12666, the upper right quarter. The polyline from x 50 to 150 leaves the rectangle
  // at x 100, so one run is left, and it starts at distance 0. The ring lies wholly to the right
  // of x 100, so nothing of it remains.
  const auto answers = orvanta::testing::runProbe({
      Json{{"op", "render.tile"},
           {"style", kRender + "real/bright-v9.json"},
           {"sources", {{"mapbox", {{"path", kRender + "real/sanfrancisco-15-5238-12666.mvt"}, {"z", 15}, {"x", 5238}, {"y", 12666}}}}},
           {"display", {16, 10477, 25332}},
           {"ratio", 1},
           {"out", out}},
      Json{{"op", "render.tile"}, {"style", Json{{"version", 8}, {"layers", Json::array()}}}, {"display", {3, 1, 1}},
           {"ratio", 2}, {"out", dir.filePath("empty.png").toStdString()}},
      Json{{"op", "render.tile"}, {"style", Json::object()}, {"display", {3, 1, 1}}, {"ratio", 100}, {"out", out}},
      Json{{"op", "clip.polyline"}, {"points", {50, 10, 150, 10}}, {"rect", {0, 0, 100, 100}}, {"closed", false}},
      Json{{"op", "clip.ring"}, {"ring", {200, 10, 300, 10, 300, 50}}, {"rect", {0, 0, 100, 100}}},
  });
  ASSERT_EQ(answers.size(), 5u);
  ASSERT_TRUE(answers[0]["ok"].get<bool>()) << answers[0].dump();
  EXPECT_EQ(answers[0]["result"]["drew"], true);
  EXPECT_EQ(answers[0]["result"]["size"], 256);
  // The golden made in process, within the goldens' tolerance.
  const QImage drawn = QImage(QString::fromStdString(out)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage golden = QImage(QString::fromStdString(kRender + "goldens/sanfrancisco@1x.png"))
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // The loop below reads golden at drawn's coordinates, so the sizes must match before it runs.
  ASSERT_EQ(drawn.size(), golden.size());
  int differing = 0;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      const QRgb a = drawn.pixel(x, y), b = golden.pixel(x, y);
      // A pixel counts once, however many of its channels are more than 2 apart; the limit below,
      // 65536 / 200, allows 327 such pixels.
      differing += std::abs(qRed(a) - qRed(b)) > 2 || std::abs(qGreen(a) - qGreen(b)) > 2 ||
                   std::abs(qBlue(a) - qBlue(b)) > 2 || std::abs(qAlpha(a) - qAlpha(b)) > 2;
    }
  }
  EXPECT_LE(differing, 256 * 256 / 200);
  // Nothing to draw: a transparent tile and drew false.
  EXPECT_EQ(answers[1]["result"]["drew"], false);
  EXPECT_EQ(answers[1]["result"]["size"], 512);
  EXPECT_FALSE(answers[2]["ok"].get<bool>());
  EXPECT_EQ(answers[3]["result"]["runs"], Json::parse("[[50.0, 10.0, 100.0, 10.0]]"));
  EXPECT_EQ(answers[3]["result"]["startDistances"], Json::parse("[0.0]"));
  EXPECT_TRUE(answers[4]["result"]["ring"].is_null());
}

TEST(RenderProbe, LabelFramePlacesOnceAndKeepsThePlacementOnAStillCamera) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string out = dir.filePath("labels.png").toStdString();
  const Json tile{{"display", {15, 5238, 12666}},
                  {"sources",
                   {{"mapbox", {{"path", kRender + "real/sanfrancisco-15-5238-12666.mvt"}, {"z", 15}, {"x", 5238},
                                {"y", 12666}}}}}};
  const auto answers = orvanta::testing::runProbe({
      Json{{"op", "label.frame"},
           {"style", kRender + "real/bright-v9.json"},
           {"tiles", Json::array({tile})},
           // The middle of the tile.
           {"camera", {{"center", {37.76637, -122.44812}}, {"zoom", 15}}},
           {"size", {256, 256}},
           {"times", {0, 40000, 400000}},
           {"out", out}},
      Json{{"op", "label.frame"}, {"style", kRender + "real/bright-v9.json"}, {"tiles", Json::array()},
           {"camera", {{"center", {0, 0}}, {"zoom", 3}}}, {"size", {0, 10}}},
  });
  ASSERT_EQ(answers.size(), 2u);
  ASSERT_TRUE(answers[0]["ok"].get<bool>()) << answers[0].dump();
  const Json& frames = answers[0]["result"]["frames"];
  ASSERT_EQ(frames.size(), 3u);
  // A set drops order and repeats, so frames are compared by which label ids they draw.
  const auto idsOf = [](const Json& frame) {
    std::set<int> ids;
    for (const Json& label : frame["drawn"]) ids.insert(label["id"].get<int>());
    return ids;
  };
  // Without a minimum here, the two equalities below would also hold for frames that draw nothing.
  EXPECT_GE(idsOf(frames[0]).size(), 5u);
  EXPECT_EQ(idsOf(frames[1]), idsOf(frames[0]));
  EXPECT_EQ(idsOf(frames[2]), idsOf(frames[0]));
  const QImage drawn(QString::fromStdString(out));
  ASSERT_EQ(drawn.size(), QSize(256, 256));
  // The second request asks for a width of 0, which is refused.
  EXPECT_FALSE(answers[1]["ok"].get<bool>());
}
