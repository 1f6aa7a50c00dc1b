/*
 * Builds a Style from its URL in one coroutine, readStyle, which StyleReader::read starts with a
 * copy of its settings. The document is loaded and localized, then the theme is read, then the
 * sources are opened one after another, then the sprites, and last the glyph source is made. Each
 * source and the sprites have their own try block, which turns an exception into a log message; an
 * exception elsewhere ends the read. Relative URLs are resolved against the style's own URL, or
 * against the TileJSON's for the tiles it lists.
 */
#include "tilevane/style/style_reader.h"

#include <cmath>
#include <set>

#include <QImage>
#include <nlohmann/json.hpp>

#include "tilevane/cache/redact_keys.h"
#include "tilevane/provider/pmtiles_provider.h"
#include "tilevane/provider/network_vector_tile_provider.h"
#include "tilevane/style/expression_operators.h"
#include "tilevane/style/label_language.h"
#include "tilevane/style/sprite_packer.h"
#include "tilevane/style/style_urls.h"
#include "tilevane/style/theme_reader.h"
#include "tilevane/core/text_edits.h"

namespace tilevane {

namespace {

// Zoom levels a source may name; the tile grid never goes deeper.
constexpr int kMaxSourceZoom = 30;
// Widest raster tile a source may declare.
constexpr int kMaxTileSize = 16384;

// Everything one read needs, held by value so that the read does not depend
// on the reader object staying alive.
struct ReadContext {
  std::string uri;
  HttpHeaders headers;
  StyleLogger logger;
  // Not owned. Archive providers and glyph loads get the same client, so it has to outlive the
  // read itself.
  RangeHttpClient* client;
  std::string language;

  void log(const std::string& message) const {
    if (logger) logger(message);
  }
};

// The attribution here comes from a TileJSON only; readStyle looks at the source's own member
// first.
struct SourceResult {
  std::shared_ptr<VectorTileProvider> provider;
  std::optional<std::string> attribution;
};

// A JSON null counts as absent, so callers use their defaults for it. The pointer leads into the
// object and is valid only as long as that object lives unchanged.
const Json* member(const Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

// Callers pass values from member(), which filters out null, so the default case is left with the
// number kinds.
const char* typeName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::string: return "a text";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "a number";
  }
}

// A number truncated to an integer within [low, high]; nullopt when absent.
std::optional<int> integerMember(const Json& object, const char* key, int low, int high) {
  const Json* value = member(object, key);
  if (!value) return std::nullopt;
  if (!value->is_number()) {
    throw StyleReaderException(std::string("\"") + key + "\" is " + typeName(*value) + ", not a number");
  }
  const double number = std::trunc(value->get<double>());
  // The range is checked before the cast because converting a double that does not fit an int is
  // undefined. The negated form also refuses NaN, for which both comparisons are false. With
  // limits 0 and 30, 14.9 gives 14, -0.5 gives 0 and 31 throws.
  if (!(number >= low && number <= high)) {
    throw StyleReaderException(std::string("\"") + key + "\" out of range: " + value->dump());
  }
  return static_cast<int>(number);
}

// An absent list gives nullptr, while a wrong type throws; within a source that exception leaves
// out just that source.
const Json* listMember(const Json& object, const char* key) {
  const Json* value = member(object, key);
  if (value && !value->is_array()) {
    throw StyleReaderException(std::string("\"") + key + "\" is " + typeName(*value) + ", not a list");
  }
  return value;
}

std::optional<std::string> textMember(const Json& object, const char* key) {
  const Json* value = member(object, key);
  if (!value) return std::nullopt;
  if (!value->is_string()) {
    throw StyleReaderException(std::string("\"") + key + "\" is " + typeName(*value) + ", not a text");
  }
  return value->get<std::string>();
}

// An empty text counts as blank as well, since the search then finds nothing.
bool isBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

// Returns nullopt when the source names no usable tile URL and throws when something it names is
// wrong or cannot be loaded. The reference parameters are used after suspension, so the caller
// must keep them alive until the task ends, as readStyle does by awaiting it in place.
QCoro::Task<std::optional<SourceResult>> createProvider(const ReadContext& context, const StyleLoader& loader,
                                                        const Json& source, const std::string& base,
                                                        int defaultMaxZoom) {
  const Json* tiles = listMember(source, "tiles");
  std::optional<int> minzoom = integerMember(source, "minzoom", 0, kMaxSourceZoom);
  std::optional<int> maxzoom = integerMember(source, "maxzoom", 0, kMaxSourceZoom);
  const std::optional<std::string> url = textMember(source, "url");

  // Tested first, so an archive URL wins even over an inline "tiles" list. The ten characters of
  // the prefix are cut off, and what remains may itself be relative to the style. Zooms the source
  // leaves out are passed on unset.
  if (url && startsWith(*url, "pmtiles://")) {
    const std::string archive = substituteKey(resolveStyleUrl(url->substr(10), base));
    PmTilesVectorTileProvider::Options options;
    options.minzoom = minzoom;
    options.maxzoom = maxzoom;
    QCoro::Task<std::shared_ptr<PmTilesVectorTileProvider>> opening =
        PmTilesVectorTileProvider::open(archive, *context.client, options);
    std::shared_ptr<PmTilesVectorTileProvider> provider = co_await std::move(opening);
    co_return SourceResult{std::move(provider), std::nullopt};
  }

  std::string templateBase = base;
  std::optional<std::string> attribution;
  // Declared outside the block below because tiles may point into it until the template has been
  // read.
  Json tileJson;
  // An inline "tiles" list wins: the TileJSON is then not requested, and its zooms and attribution
  // play no part.
  if (!tiles && url) {
    const std::string tileJsonUrl = substituteKey(expandMapboxUri(resolveStyleUrl(*url, base)));
    QCoro::Task<Json> loading = loader.loadJson(tileJsonUrl);
    tileJson = co_await std::move(loading);
    tiles = listMember(tileJson, "tiles");
    // Zooms given by the source itself take precedence; the TileJSON only fills the gaps.
    if (!minzoom) minzoom = integerMember(tileJson, "minzoom", 0, kMaxSourceZoom);
    if (!maxzoom) maxzoom = integerMember(tileJson, "maxzoom", 0, kMaxSourceZoom);
    // A value that is not a text is ignored here, where textMember would throw and cost the whole
    // source.
    if (const Json* text = member(tileJson, "attribution"); text && text->is_string()) {
      attribution = text->get<std::string>();
    }
    templateBase = tileJsonUrl;
  }
  if (!tiles) co_return std::nullopt;
  const Json* first = nullptr;
  // Only the first text entry is used: [null, "a", "b"] gives "a".
  for (const auto& entry : *tiles) {
    if (entry.is_string()) {
      first = &entry;
      break;
    }
  }
  if (!first) co_return std::nullopt;
  // Resolving comes first because it restores braces that the URL code has escaped; a "{key}"
  // still in escaped form would not be found.
  const std::string tileTemplate = substituteKey(resolveStyleTemplate(first->get<std::string>(), templateBase));
  auto provider = std::make_shared<NetworkVectorTileProvider>(tileTemplate, maxzoom.value_or(defaultMaxZoom),
                                                              minzoom.value_or(0));
  co_return SourceResult{std::move(provider), std::move(attribution)};
}

// Tries the double-density sheet, then the plain one, and returns the first whose index and image
// both load. A failed variant is logged, so nullopt needs no further message.
QCoro::Task<std::optional<SpriteAtlas>> loadSprites(const ReadContext& context, const StyleLoader& loader,
                                                    const std::string& sprite, const std::string& base) {
  const std::string sheetBase = substituteKey(expandMapboxUri(resolveStyleUrl(sprite, base)));
  static const std::pair<const char*, double> kVariants[] = {{"@2x", 2}, {"", 1}};
  for (const auto& [suffix, ratio] : kVariants) {
    const std::string indexUrl = spriteFileUrl(sheetBase, suffix, ".json");
    const std::string imageUrl = spriteFileUrl(sheetBase, suffix, ".png");
    std::optional<SpriteAtlas> atlas;
    std::exception_ptr failure;
    // Index and image share one try block, so a failure of either moves on to the next variant and
    // the two are never mixed across densities.
    try {
      QCoro::Task<Json> loadingIndex = loader.loadJson(indexUrl);
      const Json index = co_await std::move(loadingIndex);
      QCoro::Task<StyleLoader::Bytes> loadingImage = loader.loadBytes(imageUrl);
      const StyleLoader::Bytes bytes = co_await std::move(loadingImage);
      QImage image = decodeSpriteSheet(
          QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
      // fromRawData shares the vector's bytes: the decoded image must own its pixels.
      image.detach();
      atlas.emplace(std::move(image), SpriteAtlas::parseIndex(index), ratio, imageUrl);
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      context.log("sprite sheet " + redactKeys(indexUrl) + " not usable: " + describeStyleError(failure));
      continue;
    }
    // A failed repack does not fall through to the next variant: the sheet has loaded and is
    // returned with its original layout.
    try {
      co_return padSpriteSheet(*atlas);
    } catch (...) {
      context.log("sprite sheet " + redactKeys(imageUrl) + " not repacked: " +
                  describeStyleError(std::current_exception()));
      co_return atlas;
    }
  }
  co_return std::nullopt;
}

// The font stacks the layers name in "text-font", each once, in order.
std::vector<std::string> fontStacks(const Json& document) {
  std::vector<std::string> stacks;
  // The set spots repeats while the vector keeps the order of first appearance.
  std::set<std::string> seen;
  const Json* layers = member(document, "layers");
  if (!layers || !layers->is_array()) return stacks;
  for (const auto& layer : *layers) {
    if (!layer.is_object()) continue;
    const Json* layout = member(layer, "layout");
    if (!layout || !layout->is_object()) continue;
    const Json* font = member(*layout, "text-font");
    if (!font) continue;
    std::string stack;
    if (font->is_string()) {
      stack = font->get<std::string>();
    } else if (font->is_array() && !font->empty()) {
      // An expression such as ["get", "font"] is also a list of texts, so its first entry is
      // looked up among the operators. The allTexts test must come first, because reading a first
      // entry that is no text would throw. The list ["A", "B"] becomes the stack "A,B".
      bool allTexts = true;
      for (const auto& name : *font) allTexts = allTexts && name.is_string();
      if (!allTexts || expressionOperators().count((*font)[0].get<std::string>())) continue;
      for (std::size_t i = 0; i < font->size(); ++i) {
        if (i > 0) stack += ",";
        stack += (*font)[i].get<std::string>();
      }
    }
    // Reached with an empty text or an empty list, neither of which names a font.
    if (stack.empty()) continue;
    if (seen.insert(stack).second) stacks.push_back(stack);
  }
  return stacks;
}

// Returns nullptr when the style has no usable glyph URL, so users of Style::glyphs must check it.
std::shared_ptr<GlyphSource> glyphSource(const ReadContext& context, const Json& document, const std::string& base) {
  const Json* glyphs = member(document, "glyphs");
  if (!glyphs || !glyphs->is_string() || glyphs->get<std::string>().empty()) return nullptr;
  // The template form of resolving keeps "{fontstack}" and "{range}" literal, which glyphRangeUrl
  // needs to find them later.
  const std::string glyphTemplate =
      substituteKey(resolveStyleTemplate(expandMapboxUri(glyphs->get<std::string>()), base));
  // Shared with the load function, because glyph ranges are requested long after readStyle and its
  // own loader have ended.
  auto loader = std::make_shared<StyleLoader>(*context.client, context.headers);
  GlyphSource::Load load = [loader, glyphTemplate](std::string fontStack, int start) {
    return loader->loadBytes(GlyphSource::glyphRangeUrl(glyphTemplate, fontStack, start),
                             StyleLoader::kMaxGlyphRangeBytes);
  };
  auto source = std::make_shared<GlyphSource>(std::move(load), context.logger, glyphTemplate);
  std::vector<GlyphSource::Range> first;
  // Start 0 asks for code points 0 to 255 of each stack.
  for (auto& stack : fontStacks(document)) first.emplace_back(std::move(stack), 0);
  // Prefetching runs on its own; the read does not wait for it.
  (void)source->ensure(first);
  return source;
}

QCoro::Task<Style> readStyle(ReadContext context) {
  StyleLoader loader(*context.client, context.headers);
  const std::string styleUrl = substituteKey(expandMapboxUri(context.uri));
  QCoro::Task<Json> loading = loader.loadJson(styleUrl);
  Json document = co_await std::move(loading);
  // Done before the theme and its id are read, so both come from the rewritten document. Without a
  // result the document stays as loaded.
  if (auto localized = localizeStyle(document, context.language)) document = std::move(*localized);
  std::optional<std::string> themeId;
  // The suffix keeps the same style in two languages from sharing a theme id: an id "basic" read
  // for "fa" becomes "basic|language=fa".
  if (!context.language.empty()) themeId = ThemeReader::idOf(document) + "|language=" + context.language;

  Style style;
  style.theme = ThemeReader(context.logger).read(document, themeId);
  const std::string& base = styleUrl;

  TileProviders::Providers providers;
  TileProviders::PromoteIds promoteIds;
  // Shared by all sources, so a credit that several of them carry is listed once.
  std::set<std::string> plainTexts;
  if (const Json* sources = member(document, "sources"); sources && sources->is_object()) {
    for (const auto& [id, source] : sources->items()) {
      if (!source.is_object()) continue;
      const Json* type = member(source, "type");
      // Made for the log as well as the comparison: a missing type reads as "null", and a type of
      // 5 as "5".
      const std::string typeText = type && type->is_string() ? type->get<std::string>() : type ? type->dump() : "null";
      const bool vector = typeText == "vector";
      const bool raster = typeText == "raster";
      const bool dem = typeText == "raster-dem";
      if (!type || !type->is_string() || (!vector && !raster && !dem)) {
        context.log("source \"" + id + "\": type \"" + typeText +
                    "\" skipped (only vector, raster and raster-dem sources are rendered)");
        continue;
      }
      // Set afresh for each source, so one that fails is logged and the loop goes on with the
      // next.
      std::exception_ptr failure;
      try {
        // 14 and 22 are the deepest zooms assumed when neither the source nor its TileJSON names a
        // "maxzoom".
        QCoro::Task<std::optional<SourceResult>> creating =
            createProvider(context, loader, source, base, vector ? 14 : 22);
        std::optional<SourceResult> created = co_await std::move(creating);
        if (!created) continue;
        if (vector) {
          providers.emplace_back(id, created->provider);
          // A "promoteId" that does not parse is passed over; the source stays in use without it.
          if (const Json* promote = member(source, "promoteId")) {
            if (auto promoteId = PromoteId::parse(*promote)) promoteIds.emplace_back(id, std::move(*promoteId));
          }
        } else {
          RasterTileSource rasterSource;
          rasterSource.provider = created->provider;
          // Read before the source is added to the style, so a size outside 1 to 16384 leaves the
          // source out. An absent size means 512.
          rasterSource.tileSize = integerMember(source, "tileSize", 1, kMaxTileSize).value_or(512);
          if (dem) rasterSource.encoding = StyleReader::demEncoding(source);
          style.rasterSources.emplace_back(id, std::move(rasterSource));
        }
        // The source's own text wins whenever it is present. Even an empty one does, so it hides
        // the TileJSON's attribution and is then dropped as blank.
        std::optional<std::string> attribution = textMember(source, "attribution");
        if (!attribution) attribution = created->attribution;
        if (attribution && !isBlank(*attribution)) {
          StyleAttribution parsed = StyleAttribution::parse(*attribution);
          // Compared by plain text, so two credits that differ only in markup count as one, and
          // the first is kept.
          if (!parsed.plainText.empty() && plainTexts.insert(parsed.plainText).second) {
            style.attributions.push_back(std::move(parsed));
          }
        }
      } catch (...) {
        failure = std::current_exception();
      }
      if (failure) context.log("source \"" + id + "\" unavailable: " + describeStyleError(failure));
    }
  }
  style.providers = TileProviders(std::move(providers), std::move(promoteIds));
  // Checked before the sprites and glyphs, so a style that is refused here causes no requests for
  // them.
  if (style.providers.empty() && style.rasterSources.empty()) {
    throw StyleReaderException("style contains no usable sources");
  }

  // A "sprite" of another type, such as a list, is passed over without a message.
  if (const Json* sprite = member(document, "sprite"); sprite && sprite->is_string() && !sprite->get<std::string>().empty()) {
    std::exception_ptr failure;
    try {
      QCoro::Task<std::optional<SpriteAtlas>> loadingSprites =
          loadSprites(context, loader, sprite->get<std::string>(), base);
      style.sprites = co_await std::move(loadingSprites);
    } catch (...) {
      // loadSprites deals with load errors itself; what arrives here comes from outside its try
      // blocks, such as working out the sheet's URL.
      failure = std::current_exception();
    }
    if (failure) context.log("sprites unavailable: " + describeStyleError(failure));
  }

  // Made after the last await, since it starts loads at once and nobody should wait for them.
  style.glyphs = glyphSource(context, document, base);
  // "center" and "zoom" are not used; a value of another type is no reason
  // to refuse the style, and a name that is not a text reads as none.
  if (const Json* name = member(document, "name"); name && name->is_string()) style.name = name->get<std::string>();
  co_return style;
}

}  // namespace

// Not a coroutine itself: the settings are copied before it returns, and the task then holds no
// reference to this reader.
QCoro::Task<Style> StyleReader::read() const {
  return readStyle(ReadContext{uri_, headers_, logger_, &client_, language_});
}

DemEncoding StyleReader::demEncoding(const Json& source) {
  const Json* encoding = member(source, "encoding");
  const std::string name = encoding && encoding->is_string() ? encoding->get<std::string>() : "";
  if (name == "terrarium") return DemEncoding::terrarium();
  // Covers a missing encoding, one that is not a text and any unknown name.
  if (name != "custom") return DemEncoding::mapbox();
  // A factor that is not a number counts as absent instead of failing the source.
  auto factor = [&](const char* key, double fallback) {
    const Json* value = member(source, key);
    return value && value->is_number() ? value->get<double>() : fallback;
  };
  return {factor("redFactor", 1), factor("greenFactor", 1), factor("blueFactor", 1), factor("baseShift", 0)};
}

}  // namespace tilevane
