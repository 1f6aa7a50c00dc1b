// Extrusion lighting: the style's light as a value, roof and wall colours,
// gradient keys and wall light levels, with the worked values of the
// fill-extrusion lighting.
#include <gtest/gtest.h>

#include <numbers>

#include "tilevane/render/extrusion/extrusion_shading.h"
#include "tilevane/style/json_value.h"
#include "tilevane/style/theme_reader.h"

using namespace tilevane;
namespace shading = tilevane::ExtrusionShading;

namespace {

std::shared_ptr<const Theme> themeWithLight(const std::string& light) {
  return ThemeReader().read(Json::parse(R"({"version": 8, "sources": {}, "layers": [], "light": )" + light + "}"));
}

ExtrusionLight lightOf(const std::string& json) {
  const auto theme = themeWithLight(json);
  // The light is passed as a pointer into theme, which stays alive until of has returned its
  // value. A theme without a light gives null, which stands for the defaults.
  return ExtrusionLight::of(theme->light() ? &*theme->light() : nullptr, 15);
}

struct Channels {
  int r, g, b;
  friend bool operator==(const Channels&, const Channels&) = default;
};

// Also checks that the colour is opaque, so each comparison made through it covers the alpha byte.
Channels channels(std::uint32_t argb) {
  EXPECT_EQ(argb >> 24, 255u);
  return {static_cast<int>((argb >> 16) & 0xff), static_cast<int>((argb >> 8) & 0xff), static_cast<int>(argb & 0xff)};
}

}  // namespace

TEST(ExtrusionLight, TheStyleLightBecomesAVectorWithDefaultsForMissingParts) {
  const ExtrusionLight standard = ExtrusionLight::of(nullptr, 15);
  // The position is a distance, a compass angle and an angle from the vertical, by default 1.15,
  // 210 and 30. So x = 1.15 · cos 300° · sin 30° = 0.2875, and z = 1.15 · cos 30° = 0.99593.
  EXPECT_NEAR(standard.x, 0.2875, 1e-12);
  EXPECT_NEAR(standard.y, -0.49796, 1e-5);
  EXPECT_NEAR(standard.z, 0.99593, 1e-5);
  EXPECT_TRUE(standard.viewport);
  EXPECT_EQ(standard.intensity, 0.5);
  EXPECT_EQ(standard, lightOf(R"({"position": []})"));
  // A position with only two numbers takes its third from the defaults, which is why 40 in that
  // place makes a different light.
  EXPECT_EQ(standard, lightOf(R"({"position": [1.15, 210]})"));
  EXPECT_NE(standard, lightOf(R"({"position": [1.15, 210, 40]})"));

  EXPECT_TRUE(lightOf(R"({"anchor": "viewport"})").viewport);
  EXPECT_FALSE(lightOf(R"({"anchor": "map"})").viewport);
  EXPECT_EQ(lightOf(R"({"intensity": 3})").intensity, 1);
  EXPECT_EQ(lightOf(R"({"intensity": -2})").intensity, 0);
  const ExtrusionLight red = lightOf(R"({"color": "#ff0000"})");
  EXPECT_EQ(red.red, 1);
  EXPECT_EQ(red.green, 0);
  EXPECT_EQ(std::hash<ExtrusionLight>()(standard), std::hash<ExtrusionLight>()(ExtrusionLight::of(nullptr, 3)));
}

TEST(ExtrusionShading, GradientKeysRiseWithHeightFrom88To127) {
  struct Case {
    double t, base, height;
    int key;
  } cases[] = {{0, 0, 150, 88}, {0, 0, 100000, 88}, {1, 0, 150, 127}, {1, 0, 100, 104},
               {1, 0, 10, 88},  {1, 30, 300, 127}, {0, 0.5, 150, 88}, {0, 0.8, 150, 102}};
  // The cases fit (t + base) · sqrt(height / 150) · 127, rounded and held between 88 and 127. A
  // height of 100 at t = 1 gives 0.8165 · 127 = 103.7, so 104, while 10 gives about 33 and is
  // raised to 88.
  for (const auto& c : cases) {
    EXPECT_EQ(shading::gradientKey(c.t, c.base, c.height), c.key) << c.t << " " << c.base << " " << c.height;
  }
}

TEST(ExtrusionShading, TablesHoldTheWorkedRoofAndWallColours) {
  const ExtrusionLight light = ExtrusionLight::of(nullptr, 15);
  std::vector<std::uint32_t> table(2 * shading::kTableStride + 5, 0);
  shading::fill(table, 0, 0xffffffff, shading::kNoGradient, shading::kNoGradient, light);
  EXPECT_EQ(channels(table[0]), (Channels{255, 255, 255}));
  // Entry 0 is the roof, 1 to 64 are the wall's lower edge from darkest to brightest, and 65 to
  // 128 its upper edge. The darkest white wall is 1.03 · 0.5 · 255 = 131.3.
  EXPECT_EQ(channels(table[1]), (Channels{131, 131, 131}));
  EXPECT_EQ(channels(table[64]), (Channels{255, 255, 255}));
  EXPECT_EQ(channels(table[65]), (Channels{131, 131, 131}));

  shading::fill(table, shading::kTableStride, 0xff000000, shading::kNoGradient, shading::kNoGradient, light);
  // Black is lifted by 0.03 before lighting, so it never becomes quite black: the darkest wall is
  // 0.03 · 0.5 · 255 = 3.8, stored as 4.
  EXPECT_EQ(channels(table[shading::kTableStride]), (Channels{11, 11, 11}));
  EXPECT_EQ(channels(table[shading::kTableStride + 1]), (Channels{4, 4, 4}));
  // A transparent colour shades as black, and stays opaque.
  std::vector<std::uint32_t> clear(shading::kTableStride);
  shading::fill(clear, 0, 0x00ff00ff, shading::kNoGradient, shading::kNoGradient, light);
  EXPECT_EQ(std::vector<std::uint32_t>(clear.begin(), clear.end()),
            std::vector<std::uint32_t>(table.begin() + shading::kTableStride, table.begin() + 2 * shading::kTableStride));

  // A gradient darkens the lower edge down to its floor (0.28 · 0.5 + 0.7).
  shading::fill(table, 0, 0xffffffff, 88, 127, light);
  EXPECT_EQ(channels(table[64]), (Channels{221, 221, 221}));  // 1.03 · 1 · 0.84
  EXPECT_EQ(channels(table[128]), (Channels{255, 255, 255}));
  // A table too short for the entry is left alone.
  std::vector<std::uint32_t> shortTable(100, 7);
  shading::fill(shortTable, 0, 0xffffffff, 255, 255, light);
  // The sevens show that nothing was written, not even the part of the entry that would have
  // fitted.
  EXPECT_EQ(shortTable, std::vector<std::uint32_t>(100, 7));
}

TEST(ExtrusionShading, WallLevelsFollowTheLightAndTurnWithViewportLights) {
  std::array<std::uint8_t, 256> levels{};
  const auto at = [&](std::initializer_list<int> bytes) {
    std::vector<int> out;
    for (int b : bytes) out.push_back(levels[static_cast<std::size_t>(b)]);
    return out;
  };
  const ExtrusionLight standard = ExtrusionLight::of(nullptr, 15);
  shading::levelsOf(standard, levels, 0);
  // Levels run from 0 to 63 and are indexed by the wall's normal byte, 256 to a full turn. Byte 64
  // gets 0.49796 · 63 = 31.4, so 31, and byte 128 gets 0.2875 · 63 = 18.1, so 18. Walls turned
  // away from the light get 0.
  EXPECT_EQ(at({0, 64, 128, 192}), (std::vector<int>{0, 31, 18, 0}));
  shading::levelsOf(standard, levels, std::numbers::pi / 2);
  // A quarter turn of the view moves the levels by 64 bytes, so byte 0 now has what byte 64 had.
  EXPECT_EQ(at({0, 64, 128, 192}), (std::vector<int>{31, 18, 0, 0}));
  ExtrusionLight mapLight = standard;
  mapLight.viewport = false;
  shading::levelsOf(mapLight, levels, std::numbers::pi / 2);
  // A light fixed to the map ignores the turn and gives the levels of the unturned view.
  EXPECT_EQ(at({0, 64, 128, 192}), (std::vector<int>{0, 31, 18, 0}));

  const ExtrusionLight north = lightOf(R"({"anchor": "map", "position": [1, 0, 90]})");
  shading::levelsOf(north, levels, 1.0);
  // The light is level with the ground and comes from the north, so the wall facing it, byte 192,
  // gets the full 63. The side walls are edge-on and get 0.
  EXPECT_EQ(at({192, 64, 0, 128}), (std::vector<int>{63, 0, 0, 0}));
}
