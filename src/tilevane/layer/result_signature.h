#pragma once
// What keys a layer's finished tiles in the process-wide result cache, and
// how large that cache may grow. Two layers share finished tiles exactly when
// their signatures are equal: the same theme and style document, tile offset,
// device pixel ratio, flag, label mode, sprites, glyphs, sources and
// promoted ids.
//
//   auto cache = TileResultCache::forSignature(resultSignatureOf(options, 2.0),
//                                              autoRasterCacheBytesFor(1024, 760, 2.0));
#include <cstdint>
#include <string>

#include "tilevane/layer/vector_layer_options.h"

namespace tilevane {

// These fields joined by "|": the theme id; the tile offset; the pixel ratio
// (pixelRatioText); the signature flag ("true" or "false"); the label mode's
// name; the sprite sheet's URL or "null"; the glyph URL template or "null";
// the sources ("id=cacheKey" per vector source and "raster:id=cacheKey" per
// raster source, sorted as texts, joined by ","). Then "|promoteId:" and the
// sorted "id=PromoteId(…)" entries when a vector source promotes ids, and
// "|document:" and the style digest when there is one.
std::string resultSignatureOf(const VectorLayerOptions& options, double devicePixelRatio);

// The shortest decimal that reads back as the same double; whole numbers keep
// ".0" ("2.0", "1.5").
std::string pixelRatioText(double ratio);

// The viewport's tiles with a ring of three more, at four bytes a pixel, two
// and a half times over: round((⌈w/256⌉ + 3) × (⌈h/256⌉ + 3) × (256·r)² × 4 ×
// 2.5), clamped to 64 MiB … 256 MiB.
std::int64_t autoRasterCacheBytesFor(double width, double height, double devicePixelRatio);

}  // namespace tilevane
