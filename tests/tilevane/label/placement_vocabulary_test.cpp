/*
 * Checks placeLabel against a JSON table of style values taken from a reference. One test places
 * two overlapping texts for each pair of overlap modes and compares the result with a small rule
 * written out by hand. The other places the same label with an empty layout and with the reference
 * defaults written out, under each combination of blocked text and icon, and expects the same
 * outcome.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "tilevane/label/label_placement.h"
#include "tilevane/render/rasterizer/rasterizer_test_support.h"

namespace tilevane::labels {
namespace {

using tilevane::testing::themeOf;

nlohmann::json vocabulary() {
  // tools/oracles/label_make_place_table.mjs writes it from the reference
  // package.
  std::ifstream in(std::string(ORVANTA_FIXTURES_DIR) + "/label/place_vocabulary.json");
  // If the file cannot be opened the text is empty and parse throws, so a missing fixture fails
  // the tests instead of leaving loops with nothing to check.
  return nlohmann::json::parse(std::string((std::istreambuf_iterator<char>(in)), {}));
}

std::shared_ptr<SymbolThemeLayer> vocabularyLayer(const nlohmann::json& layout) {
  const auto theme = themeOf(R"([{"id": "l", "type": "symbol", "source": "s", "source-layer": "l", "layout": )" +
                             layout.dump() + "}]");
  // The layer pointer also keeps its theme alive.
  return std::shared_ptr<SymbolThemeLayer>(theme, theme->layers()[0]->as<SymbolThemeLayer>());
}

// Whether a later text in `later` mode may sit on an earlier one in `earlier`
// mode: "never" yields to everything, "cooperative" only to "never", "always"
// to nothing.
bool laterPlaced(const std::string& earlier, const std::string& later) {
  // The order matters: always is settled before the earlier mode is looked at, so it wins even
  // over never.
  if (later == "always") return true;
  if (later == "cooperative") return earlier != "never";
  return false;
}

bool overlapPlaced(const nlohmann::json& earlierLayout, const nlohmann::json& laterLayout) {
  const EvalContext context(10, emptyMap(), u"Point", ExprValue());
  SymbolRulesCache cache;
  CollisionIndex index(800, 600);
  // The boxes share x from 20 to 40 and y from 5 to 10, so the second text gets its place only if
  // the modes allow the overlap.
  const CollisionBox first{0, 0, 40, 10}, second{20, 5, 60, 15};
  auto a = vocabularyLayer(earlierLayout), b = vocabularyLayer(laterLayout);
  // The index is empty here, so the first text is expected to fit. Both calls have to use the same
  // index, since the first one stores the box that the second meets.
  if (!placeLabel(cache, *a, context, index, std::span<const CollisionBox>(&first, 1), std::nullopt, nullptr)) {
    return false;
  }
  return placeLabel(cache, *b, context, index, std::span<const CollisionBox>(&second, 1), std::nullopt, nullptr)
      .has_value();
}

TEST(PlaceLabel, EveryOverlapModeOfTheStyleVocabularyAgainstEveryOther) {
  const auto table = vocabulary();
  for (const std::string earlier : table["overlapValues"]["text"]) {
    for (const std::string later : table["overlapValues"]["text"]) {
      EXPECT_EQ(overlapPlaced({{"text-overlap", earlier}}, {{"text-overlap", later}}), laterPlaced(earlier, later))
          << earlier << " then " << later;
    }
  }
  // Without an overlap property, allow-overlap stands for "always" or "never".
  for (bool earlier : {false, true}) {
    for (bool later : {false, true}) {
      EXPECT_EQ(overlapPlaced({{"text-allow-overlap", earlier}}, {{"text-allow-overlap", later}}),
                laterPlaced(earlier ? "always" : "never", later ? "always" : "never"))
          << earlier << " then " << later;
    }
  }
  // Only text modes are placed above; equal lists show that icons have no further mode that the
  // loops would miss.
  EXPECT_EQ(table["overlapValues"]["icon"], table["overlapValues"]["text"]);
}

TEST(PlaceLabel, TheReferenceDefaultsPlaceAsALayerThatSetsNothing) {
  // The copy is needed, as the parsed table is a temporary that ends with this statement.
  const auto defaults = vocabulary()["defaults"];
  const EvalContext context(10, emptyMap(), u"Point", ExprValue());
  const CollisionBox text{0, 0, 40, 10}, icon{100, 0, 110, 10};
  // The number is a pair of bits: 1 blocks the text, 2 blocks the icon, 3 blocks both and 0
  // neither.
  for (int blocked = 0; blocked < 4; ++blocked) {
    std::optional<PlacementOutcome> outcomes[2];
    int i = 0;
    // The empty layout fills outcomes[0] and the defaults fill outcomes[1]. Each gets its own
    // index, or the boxes placed in the first round would block the second.
    for (const auto& layout : {nlohmann::json::object(), defaults}) {
      SymbolRulesCache cache;
      CollisionIndex index(800, 600);
      if (blocked & 1) index.insert({&text, 1}, Overlap::never);
      if (blocked & 2) index.insert({&icon, 1}, Overlap::never);
      auto layer = vocabularyLayer(layout);
      outcomes[i++] = placeLabel(cache, *layer, context, index, std::span<const CollisionBox>(&text, 1),
                                 std::span<const CollisionBox>(&icon, 1), nullptr);
    }
    EXPECT_EQ(outcomes[0], outcomes[1]) << blocked;
  }
}

}  // namespace
}  // namespace tilevane::labels
