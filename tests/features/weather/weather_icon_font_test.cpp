// Every icon the weather screens name is a ligature of the icon font: a name
// the font lacks shows as its letters (or a box) instead of a picture. The
// names are those the conditions map to and every literal icon name in the
// weather screens' own sources.
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QTextLayout>
#include <gtest/gtest.h>

#include "features/weather/domain/weather_format.h"

namespace orvanta::weather {
namespace {

constexpr const char* kIconFamily = "Material Icons";

class WeatherIconFontTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!QGuiApplication::instance()) {
      static int argc = 1;
      static char name[] = "weather_icon_font_test";
      static char* argv[] = {name, nullptr};
      static QGuiApplication app(argc, argv);
    }
  }
};

// The glyphs the font shapes a name into: one for a ligature it has.
int iconGlyphCount(const QString& name, bool* blank) {
  QFont font(QString::fromLatin1(kIconFamily));
  font.setPixelSize(24);
  QTextLayout layout(name, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  int count = 0;
  *blank = false;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    count += static_cast<int>(run.glyphIndexes().size());
    for (quint32 glyph : run.glyphIndexes()) *blank = *blank || glyph == 0;
  }
  return count;
}

std::set<std::string> iconNamesInWeatherSources() {
  // QML: `name: "…"`, `icon: "…"`, `iconName: "…"`, `icon.name: "…"`;
  // C++: the detail rows' `row("…"`.
  const std::regex qml(R"re((?:^|[^A-Za-z.])(?:name|icon|iconName|icon\.name)\s*:\s*"([a-z0-9_]+)")re");
  const std::regex cpp(R"re(\brow\("([a-z0-9_]+)")re");
  std::set<std::string> names;
  const std::filesystem::path root = std::filesystem::path(ORVANTA_SOURCE_DIR) / "src/features/weather/presentation";
  for (const auto& entry : std::filesystem::directory_iterator(root)) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".qml" && extension != ".cpp") continue;
    std::ifstream file(entry.path());
    std::stringstream text;
    text << file.rdbuf();
    const std::string source = text.str();
    const std::regex& pattern = extension == ".qml" ? qml : cpp;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), pattern); it != std::sregex_iterator(); ++it) {
      names.insert((*it)[1].str());
    }
  }
  return names;
}

TEST_F(WeatherIconFontTest, EveryWeatherIconIsALigatureOfTheFont) {
  ASSERT_TRUE(QFontDatabase::families().contains(QString::fromLatin1(kIconFamily)))
      << "the icon font (fonts-material-design-icons-iconfont) is not installed";
  std::set<std::string> names;
  for (const char* condition : {"clear", "mostlyClear", "partlyCloudy", "overcast", "fog", "drizzle", "rain",
                                "showers", "heavyRain", "freezingRain", "sleet", "snow", "heavySnow", "thunderstorm",
                                "unknown", "cloudy"}) {
    for (const std::optional<bool> isDay : {std::optional<bool>(), std::optional<bool>(true), std::optional<bool>(false)}) {
      names.insert(std::string(WeatherFormat::icon(condition, isDay).name));
    }
  }
  const std::set<std::string> fromSources = iconNamesInWeatherSources();
  EXPECT_GT(fromSources.size(), 20u) << "the sources' icon names were not found";
  names.insert(fromSources.begin(), fromSources.end());
  for (const std::string& name : names) {
    bool blank = false;
    EXPECT_EQ(iconGlyphCount(QString::fromStdString(name), &blank), 1) << name;
    EXPECT_FALSE(blank) << name;
  }
  // A name the font lacks is caught.
  bool blank = false;
  EXPECT_GT(iconGlyphCount(QStringLiteral("cloudy"), &blank), 1);
}

}  // namespace
}  // namespace orvanta::weather
