// Street and place names as the painter draws them, in the bundled Vazirmatn:
// compared with committed images (device pixel ratios 1 and 2, with halos),
// and their glyphs with the same strings shaped by HarfBuzz's own hb-shape
// (Debian libharfbuzz-bin) in the same font: the same glyphs (so the same
// joining forms, ZWNJ and mirrored parentheses), in the same visual order
// for single-direction names, and the same width.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include <QGlyphRun>
#include <QProcess>
#include <QStandardPaths>
#include <QTextLayout>

#include "tests/tilevane/paragraph/paragraph_test_support.h"
#include "tests/tilevane/render/rasterizer/rasterizer_test_support.h"
#include "tilevane/labelpainter/label_painter.h"
#include "tilevane/labelpainter/paragraph_text.h"
#include "tilevane/render/canvas/raster_canvas.h"
#include "tilevane/render/render_goldens.h"

namespace tilevane::labels {
namespace {

const std::string kFontFile = ORVANTA_SOURCE_DIR "/tools/fonts/node_modules/vazirmatn/fonts/ttf/Vazirmatn-Regular.ttf";

struct Name {
  const char* slug;
  std::u16string text;
  // HarfBuzz shapes one direction at a time: the name's runs in logical
  // order; with more than one run (or numbers inside right-to-left text)
  // only the glyphs and width are compared, not their order.
  std::vector<std::pair<std::u16string, const char*>> runs;
  bool ordered;
};

const std::vector<Name>& names() {
  static const std::vector<Name> list = {
      {"valiasr", u"خیابان ولی‌عصر", {{u"خیابان ولی‌عصر", "rtl"}}, true},
      {"khordad", u"خیابان ۱۵ خرداد", {{u"خیابان ۱۵ خرداد", "rtl"}}, false},
      {"tir", u"7 تیر", {{u"7 تیر", "rtl"}}, true},  // one digit reads the same either way
      {"keshavarz", u"بلوار کشاورز (غربی)", {{u"بلوار کشاورز (غربی)", "rtl"}}, true},
      {"siosepol", u"سی‌وسه‌پل", {{u"سی‌وسه‌پل", "rtl"}}, true},
      {"makkah", u"مكة المكرمة", {{u"مكة المكرمة", "rtl"}}, true},
      {"azadi", u"برج آزادی Azadi Tower", {{u"برج آزادی ", "rtl"}, {u"Azadi Tower", "ltr"}}, false},
  };
  return list;
}

struct Glyph {
  std::uint32_t id;
  double advance;
};

// Visible glyphs (advance above 0) in visual order, left to right.
std::vector<Glyph> harfBuzzGlyphs(const Name& name) {
  std::vector<Glyph> out;
  for (const auto& [text, direction] : name.runs) {
    QProcess shape;
    shape.start(QStringLiteral("hb-shape"),
                {QStringLiteral("--font-file=") + QString::fromStdString(kFontFile), QStringLiteral("--font-size=16"),
                 QStringLiteral("--no-glyph-names"), QStringLiteral("--no-clusters"),
                 QStringLiteral("--direction=") + QString::fromLatin1(direction), QString::fromStdU16String(text)});
    EXPECT_TRUE(shape.waitForFinished(20000));
    const std::string line = shape.readAllStandardOutput().toStdString();
    static const std::regex glyph(R"((\d+)(?:@-?\d+,-?\d+)?\+(-?\d+))");
    std::vector<Glyph> run;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), glyph); it != std::sregex_iterator(); ++it) {
      const Glyph g{static_cast<std::uint32_t>(std::stoul((*it)[1])), std::stod((*it)[2])};
      if (g.advance > 0) run.push_back(g);
    }
    out.insert(out.end(), run.begin(), run.end());
  }
  return out;
}

bool ignorable(char16_t c) { return c == u'\u200C' || c == u'\u200D' || (c >= u'\u2066' && c <= u'\u2069'); }

// The glyphs Qt lays out for the painter's text, in visual order, with the
// pen's width; the glyphs of ZWNJ and of the isolation marks left out, as
// HarfBuzz gives them no advance.
std::pair<std::vector<std::uint32_t>, double> qtGlyphs(const std::u16string& laid) {
  const QString text = QString::fromStdU16String(laid);
  QTextLayout layout(text, testing::fixedStyle().font());
  QTextOption option;
  option.setTextDirection(Qt::LeftToRight);
  layout.setTextOption(option);
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  std::vector<std::pair<double, std::uint32_t>> placed;
  for (int start = 0; start < text.size();) {
    if (ignorable(text[start].unicode())) {
      ++start;
      continue;
    }
    int end = start;
    while (end < text.size() && !ignorable(text[end].unicode())) ++end;
    for (const QGlyphRun& run : layout.glyphRuns(start, end - start)) {
      const QList<quint32> ids = run.glyphIndexes();
      const QList<QPointF> positions = run.positions();
      for (qsizetype i = 0; i < ids.size(); ++i) placed.emplace_back(positions[i].x(), ids[i]);
    }
    start = end;
  }
  std::sort(placed.begin(), placed.end());
  placed.erase(std::unique(placed.begin(), placed.end()), placed.end());
  std::vector<std::uint32_t> ids;
  for (const auto& [x, id] : placed) ids.push_back(id);
  return {ids, line.naturalTextWidth()};
}

std::vector<std::uint32_t> idsOf(std::vector<std::uint32_t> ids, bool sorted) {
  if (sorted) std::sort(ids.begin(), ids.end());
  return ids;
}

std::vector<std::uint32_t> idsOf(const std::vector<Glyph>& glyphs, bool sorted) {
  std::vector<std::uint32_t> ids;
  for (const Glyph& g : glyphs) ids.push_back(g.id);
  return idsOf(std::move(ids), sorted);
}

double widthOf(const std::vector<Glyph>& glyphs) {
  double sum = 0;
  for (const Glyph& g : glyphs) sum += g.advance;
  return sum;
}

class LabelTextReference : public testing::ParagraphTest {};

TEST_F(LabelTextReference, NamesShapeAsHarfBuzzShapesThemInTheSameFont) {
  if (QStandardPaths::findExecutable(QStringLiteral("hb-shape")).isEmpty()) {
    GTEST_SKIP() << "hb-shape is missing: run scripts/setup (libharfbuzz-bin)";
  }
  TextStyleValues style;
  style.fonts = {u"Open Sans Regular"};
  for (const Name& name : names()) {
    const auto text = ParagraphText::shape(name.text, style, true, testing::fixedStyle().family);
    const auto [ours, width] = qtGlyphs(text->text());
    const std::vector<Glyph> reference = harfBuzzGlyphs(name);
    ASSERT_FALSE(reference.empty()) << name.slug;
    EXPECT_EQ(idsOf(ours, !name.ordered), idsOf(reference, !name.ordered)) << name.slug;
    // hb-shape prints whole pixels.
    EXPECT_NEAR(width, widthOf(reference), 0.5 * static_cast<double>(reference.size()) + 1) << name.slug;
    EXPECT_NEAR(text->size().width(), width, 1) << name.slug;
  }
}

TEST_F(LabelTextReference, NamesWithHalosLookAsTheyWereLookedAt) {
  const auto theme = tilevane::testing::themeOf(R"([{"id": "l", "type": "symbol", "source": "s", "source-layer": "l",
      "layout": {"text-size": 16},
      "paint": {"text-color": "#263238", "text-halo-color": "#ffffff", "text-halo-width": 1.5}}])");
  const auto layer = std::shared_ptr<SymbolThemeLayer>(theme, theme->layers()[0]->as<SymbolThemeLayer>());
  for (const Name& name : names()) {
    for (const int ratio : {1, 2}) {
      SymbolInstance symbol;
      symbol.layer = layer;
      symbol.text = name.text;
      symbol.properties = valueFromJson(Json::object());
      symbol.geometryType = u"Point";
      PlacedSymbol placed;
      placed.instance = &symbol;
      placed.id = 1;
      placed.position = QPointF(100, 20);
      LabelPainter painter;
      painter.setFontFamily(testing::fixedStyle().family);
      QImage image(200 * ratio, 40 * ratio, QImage::Format_ARGB32_Premultiplied);
      image.fill(QColor(0xf0, 0xed, 0xe6));
      {
        RasterCanvas canvas(image);
        canvas.scale(ratio, ratio);
        // Placed, then faded in.
        painter.paint(canvas, {}, 1000000, 1, {200, 40}, ratio, 10, nullptr, {placed});
      }
      image.fill(QColor(0xf0, 0xed, 0xe6));
      {
        RasterCanvas canvas(image);
        canvas.scale(ratio, ratio);
        ASSERT_EQ(painter.paint(canvas, {}, 2000000, 1, {200, 40}, ratio, 10, nullptr, {placed}).size(), 1u);
      }
      tilevane::testing::expectGoldenImage(image, std::string(ORVANTA_FIXTURES_DIR) + "/label/goldens/" + name.slug +
                                                      "@" + std::to_string(ratio) + "x.png");
    }
  }
}

}  // namespace
}  // namespace tilevane::labels
