// Probe ops of label text: script tests, glyph range decoding and packing,
// range URLs and glyph shaping.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QCryptographicHash>
#include <nlohmann/json.hpp>

#include "probe_registry.h"
#include "tilevane/style/label_case.h"
#include "tilevane/style/utf16.h"
#include "tilevane/text/glyph_pbf.h"
#include "tilevane/text/glyph_range.h"
#include "tilevane/text/glyph_script.h"
#include "tilevane/text/glyph_shaper.h"
#include "tilevane/text/glyph_source.h"

namespace {

using orvanta::probe::Json;
using orvanta::probe::ProbeError;
using orvanta::probe::requireField;
using orvanta::probe::requireText;

// Decodes the body shared by the decode, pack and shape ops. It is returned as a shared pointer
// because GlyphRange::build takes it in that form. Qt's default decoding skips characters outside
// the base64 alphabet, so a line break in the text does no harm.
std::shared_ptr<const tilevane::GlyphRange::Bytes> base64Body(const Json& request) {
  const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(requireText(request, "base64")));
  return std::make_shared<const tilevane::GlyphRange::Bytes>(bytes.begin(), bytes.end());
}

// The decoder's error text is the probe's error.
std::vector<tilevane::SdfGlyph> decodedGlyphs(const tilevane::GlyphRange::Bytes& body) {
  // Only the decoder's own error type is translated; any other exception passes through unchanged.
  try {
    return tilevane::decodeGlyphPbf(body);
  } catch (const tilevane::GlyphPbfError& e) {
    throw ProbeError(e.what());
  }
}

Json glyphJson(const tilevane::SdfGlyph& g) {
  Json bitmap = nullptr;
  // A null data pointer gives a JSON null, while a bitmap that is present but empty gives an empty
  // string. "hasBitmap" is reported separately, from the glyph's own test.
  if (g.bitmap.data()) {
    bitmap = QByteArray(reinterpret_cast<const char*>(g.bitmap.data()), static_cast<qsizetype>(g.bitmap.size()))
                 .toBase64()
                 .toStdString();
  }
  return Json{{"id", g.id},         {"width", g.width},   {"height", g.height},       {"left", g.left},
              {"top", g.top},       {"advance", g.advance}, {"bitmap", std::move(bitmap)}, {"hasBitmap", g.hasBitmap()}};
}

// {"base64"} → {"glyphs": [...]} in the order read, or the decoder's error.
Json glyphDecodeOp(const Json& request) {
  const auto body = base64Body(request);
  std::vector<tilevane::SdfGlyph> glyphs = decodedGlyphs(*body);
  Json list = Json::array();
  for (const auto& g : glyphs) list.push_back(glyphJson(g));
  return Json{{"glyphs", std::move(list)}};
}

// {"base64", "start"} → the range image's size, each kept glyph's place and a
// digest of the image's alpha bytes (with "alpha": true, the bytes too).
Json glyphPackOp(const Json& request) {
  const auto body = base64Body(request);
  const Json& start = requireField(request, "start");
  // The type is tested first, since get would cut a fraction off silently. The limit 0x10FFFF is
  // the last Unicode code point, so the value also fits the 32-bit number passed to build.
  if (!start.is_number_integer() || start.get<std::int64_t>() < 0 || start.get<std::int64_t>() > 0x10FFFF) {
    throw ProbeError("\"start\" must be a code point");
  }
  std::vector<tilevane::SdfGlyph> glyphs = decodedGlyphs(*body);
  // The decoded glyphs are moved into the range; from here on they have to be read through
  // range->glyphs(), which also carries their places in the image.
  const auto range = tilevane::GlyphRange::build(body, std::move(glyphs), start.get<std::uint32_t>());
  const QImage& image = range->image();
  QByteArray alpha;
  alpha.reserve(image.width() * image.height());
  for (int y = 0; y < image.height(); ++y) {
    // Each row is fetched through the image, so its own row stride is respected.
    const auto* line = reinterpret_cast<const std::uint8_t*>(image.constScanLine(y));
    // Takes the fourth byte of each four-byte pixel, the alpha: for x = 2 that is byte 11 of the
    // row. The collected bytes have no padding, so the digest depends on the alpha values and
    // their order alone.
    for (int x = 0; x < image.width(); ++x) alpha.append(static_cast<char>(line[4 * x + 3]));
  }
  Json placed = Json::array();
  for (const auto& g : range->glyphs()) {
    Json entry{{"id", g.id}, {"hasBitmap", g.hasBitmap()}};
    // Only a glyph with a bitmap has a place in the image; the others are still listed, without
    // "x" and "y", so that a caller can see they were kept.
    if (g.hasBitmap()) {
      entry["x"] = g.atlasX;
      entry["y"] = g.atlasY;
    }
    placed.push_back(std::move(entry));
  }
  Json result{{"width", image.width()},
              {"height", image.height()},
              {"glyphs", std::move(placed)},
              {"alphaSha256", QCryptographicHash::hash(alpha, QCryptographicHash::Sha256).toHex().toStdString()}};
  // The digest is enough to compare two images, so the bytes are sent only on request, in base64
  // because JSON strings cannot hold arbitrary bytes.
  if (request.value("alpha", false)) result["alpha"] = alpha.toBase64().toStdString();
  return result;
}

// {"template", "fontStack", "start"} → the range's URL.
Json glyphUrlOp(const Json& request) {
  const Json& start = requireField(request, "start");
  if (!start.is_number_integer()) throw ProbeError("\"start\" must be an integer");
  return tilevane::GlyphSource::glyphRangeUrl(requireText(request, "template"), requireText(request, "fontStack"),
                                              start.get<int>());
}

// {"text"} → whether the glyph path and curved placement can take it, and
// its label upper-casing.
Json labelScriptOp(const Json& request) {
  // Converted once, as all three functions work on UTF-16; the upper-cased text is converted back
  // for the JSON answer.
  const std::u16string text = tilevane::utf8ToUtf16(requireText(request, "text"));
  return Json{{"shapeable", tilevane::isGlyphShapeable(text)},
              {"curveSafe", tilevane::isCurveSafe(text)},
              {"upperCased", tilevane::utf16ToUtf8(tilevane::upperCaseLabel(text))}};
}

// Answers from every glyph of a decoded body, whatever its range.
class BodyGlyphs final : public tilevane::GlyphLookup {
 public:
  // Stores pointers into the caller's vector, which must outlive this object and must not grow or
  // be moved from meanwhile. If an id occurs twice, emplace keeps the first glyph.
  explicit BodyGlyphs(const std::vector<tilevane::SdfGlyph>& glyphs) {
    for (const auto& g : glyphs) byId_.emplace(g.id, &g);
  }
  // Looks up a single UTF-16 unit, so a glyph with an id above 0xFFFF is never found. A null
  // pointer means the body has no such glyph.
  const tilevane::SdfGlyph* glyph(char16_t c) override {
    auto it = byId_.find(c);
    return it == byId_.end() ? nullptr : it->second;
  }

 private:
  std::map<std::uint32_t, const tilevane::SdfGlyph*> byId_;
};

// Only a missing field gives the fallback; a null is an error here, which is why glyphShapeOp
// tests "maxWidth" for null before calling.
double numberField(const Json& request, const char* name, double fallback) {
  if (!request.contains(name)) return fallback;
  if (!request[name].is_number()) throw ProbeError(std::string("\"") + name + "\" must be a number");
  return request[name].get<double>();
}

// {"base64", "text", "maxWidth" (ems or null), "justify", "letterSpacing",
// "lineHeight"} → the shaped lines, or null when a glyph is missing.
Json glyphShapeOp(const Json& request) {
  const auto body = base64Body(request);
  // This vector has to stay in place until the answer is built: the lookup points into it, and so
  // do the glyph pointers it hands to the shaper.
  std::vector<tilevane::SdfGlyph> glyphs = decodedGlyphs(*body);
  BodyGlyphs lookup(glyphs);
  // Stays empty for a missing or null width, so "no limit given" is not confused with a width of
  // 0. The fallback of 0 below is never used, since the field is known to be there.
  std::optional<double> maxWidth;
  if (request.contains("maxWidth") && !request["maxWidth"].is_null()) maxWidth = numberField(request, "maxWidth", 0);
  const auto shaped = tilevane::shapeGlyphs(tilevane::utf8ToUtf16(requireText(request, "text")), lookup, maxWidth,
                                            numberField(request, "justify", 0.5),
                                            numberField(request, "letterSpacing", 0),
                                            numberField(request, "lineHeight", 1.2));
  if (!shaped) return nullptr;
  Json ids = Json::array();
  // Only the ids are copied out, in shaped order; the pointers themselves end with this call.
  for (const auto* g : shaped->glyphs) ids.push_back(g->id);
  return Json{{"glyphs", std::move(ids)},
              {"positions", shaped->positions},
              {"width", shaped->width},
              {"height", shaped->height},
              {"lineCount", shaped->lineCount},
              {"justify", shaped->justify},
              {"glyphLines", shaped->glyphLines},
              {"lineWidths", shaped->lineWidths}};
}

const orvanta::probe::ProbeRegistrar kGlyphDecode("glyph.decode", &glyphDecodeOp);
const orvanta::probe::ProbeRegistrar kGlyphPack("glyph.pack", &glyphPackOp);
const orvanta::probe::ProbeRegistrar kGlyphUrl("glyph.url", &glyphUrlOp);
const orvanta::probe::ProbeRegistrar kLabelScript("label.script", &labelScriptOp);
const orvanta::probe::ProbeRegistrar kGlyphShape("glyph.shape", &glyphShapeOp);

}  // namespace
