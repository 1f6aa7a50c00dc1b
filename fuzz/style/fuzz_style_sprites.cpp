// Parsing any JSON as a sprite index and re-packing a small sheet with it
// never crashes, reads or writes outside the sheets, or allocates beyond the
// packed-sheet limit.
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "tilevane/style/sprite_packer.h"

using namespace tilevane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto json = nlohmann::ordered_json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) return 0;
  SpriteMap sprites = SpriteAtlas::parseIndex(json);
  QImage sheet(37, 23, QImage::Format_RGBA8888_Premultiplied);
  sheet.fill(Qt::transparent);
  try {
    SpriteAtlas packed = padSpriteSheet(SpriteAtlas(sheet, std::move(sprites), 1, "sheet.png"));
    for (const auto& [name, sprite] : packed.sprites()) (void)packed[name];
  } catch (const SpriteSheetError&) {
  }
  return 0;
}
