#include "tilevane/mvt/mvt_decoder.h"

#include <cstring>
#include <utility>

#include "tilevane/mvt/mvt_geometry.h"
#include "tilevane/mvt/proto_reader.h"

namespace tilevane {
namespace {

using detail::ProtoReader;
using CommandScratch = std::vector<std::uint32_t, UninitializedAllocator<std::uint32_t>>;

// Invalid UTF-8 sequences become U+FFFD; valid text is copied as is.
std::string sanitizeUtf8(std::string s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  std::size_t i = 0;
  // Fast path: plain ASCII or already valid text needs no copy.
  auto validAt = [&](std::size_t at, std::size_t& len) -> bool {
    const unsigned char c = p[at];
    if (c < 0x80) { len = 1; return true; }
    std::uint32_t cp;
    std::size_t need;
    if (c >= 0xC2 && c <= 0xDF) { need = 1; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { need = 2; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { need = 3; cp = c & 0x07; }
    else { len = 1; return false; }
    for (std::size_t k = 1; k <= need; ++k) {
      if (at + k >= n || (p[at + k] & 0xC0) != 0x80) { len = k; return false; }
      cp = (cp << 6) | (p[at + k] & 0x3F);
    }
    len = need + 1;
    if ((need == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (need == 3 && (cp < 0x10000 || cp > 0x10FFFF))) {
      len = 1;
      return false;
    }
    return true;
  };
  std::size_t len = 0;
  while (i < n && validAt(i, len)) i += len;
  if (i == n) return s;
  std::string out(s, 0, i);
  while (i < n) {
    if (validAt(i, len)) {
      out.append(s, i, len);
    } else {
      out.append("\xEF\xBF\xBD");
    }
    i += len;
  }
  return out;
}

// Whether the `n` bytes at `p` are plain ASCII (valid as they stand), eight
// at a time.
bool plainAscii(const std::uint8_t* p, std::size_t n) {
  std::uint64_t seen = 0;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + i, 8);
    seen |= word;
  }
  for (; i < n; ++i) seen |= p[i];
  return (seen & 0x8080808080808080ull) == 0;
}

// Sets `value` to the value of a value message (empty when it has none).
// A text goes into the string `value` may already hold, reusing its room.
void readValue(ProtoReader r, MvtValue& value) {
  bool set = false;
  while (!r.atEnd()) {
    const std::uint64_t key = r.varint();
    switch (key) {
      case 10: {
        const ProtoReader text = r.payload("truncated string");
        const auto* begin = reinterpret_cast<const char*>(text.position());
        const auto size = static_cast<std::size_t>(text.end() - text.position());
        if (!plainAscii(text.position(), size)) {
          value = sanitizeUtf8(std::string(begin, size));
        } else if (auto* held = std::get_if<std::string>(&value)) {
          held->assign(begin, size);
        } else {
          value.emplace<std::string>(begin, size);
        }
        break;
      }
      case 21: value = r.fixed32Float(); break;
      case 25: value = r.fixed64Double(); break;
      case 32: value = static_cast<std::int64_t>(r.varint()); break;
      case 40: value = static_cast<std::int64_t>(r.varint()); break;
      case 48: {
        const std::uint64_t v = r.varint();
        value = static_cast<std::int64_t>((v >> 1) ^ (0 - (v & 1)));
        break;
      }
      case 56: value = r.varint() != 0; break;
      default: r.skip(static_cast<std::uint32_t>(key & 7)); continue;
    }
    set = true;
  }
  if (!set) value = std::monostate{};
}

// Where the next feature's tags and coordinates go in the layer's arrays,
// which are sized for the most the features can hold while they are read.
struct LayerFill {
  std::size_t tags = 0;
  std::size_t coords = 0;
};

// Appends the feature with its tags and geometry to the layer, or leaves the
// layer as it was when the feature is dropped. Packed fields are read (and
// fail) in the order they come; a repeated one replaces the earlier one.
// `scratch` holds the command integers between reading and decoding them.
void addFeature(ProtoReader r, MvtLayer& layer, CommandScratch& scratch, LayerFill& fill) {
  std::int64_t id = 0;
  MvtGeomType type = MvtGeomType::unknown;
  std::size_t tags = 0;
  std::size_t commands = 0;
  std::uint32_t commandBits = 0;
  while (!r.atEnd()) {
    const std::uint64_t key = r.varint();
    switch (key) {
      case 8: id = static_cast<std::int64_t>(r.varint()); break;
      case 18: {
        std::uint32_t unused = 0;
        tags = detail::decodePackedVarints(r.packedBytes(), layer.tagData.data() + fill.tags, unused);
        break;
      }
      case 24: {
        const std::uint64_t t = r.varint();
        type = t <= 3 ? static_cast<MvtGeomType>(t) : MvtGeomType::unknown;
        break;
      }
      case 34: {
        const ProtoReader::PackedBytes field = r.packedBytes();
        if (scratch.size() < field.size() + detail::kPackedSlack) scratch.resize(field.size() + detail::kPackedSlack);
        commandBits = 0;
        commands = detail::decodePackedVarints(field, scratch.data(), commandBits);
        break;
      }
      default: r.skip(static_cast<std::uint32_t>(key & 7)); break;
    }
  }
  MvtFeature& f = layer.features.emplace_back();
  f.id = id;
  f.type = type;
  const std::size_t floats =
      decodeMvtGeometry(scratch.data(), commands, commandBits, f, layer.coords.data(), fill.coords, layer.parts);
  if (floats == 0) {
    layer.features.pop_back();
    return;
  }
  f.tagsBegin = static_cast<std::uint32_t>(fill.tags);
  f.tagsEnd = static_cast<std::uint32_t>(fill.tags + tags);
  fill.tags += tags;
  fill.coords += floats;
}

// Decodes into `layer`, emptied first; its arrays keep their room.
void decodeLayerInto(const ProtoReader& message, MvtLayer& layer, CommandScratch& scratch) {
  layer.name.clear();
  layer.extent = 4096;
  layer.version = 1;
  layer.keys.clear();
  // The values are read over the last tile's, whose strings keep their
  // room, and cut to the count at the end.
  std::size_t values = 0;
  layer.features.clear();
  layer.tagData.clear();
  layer.parts.clear();
  layer.coords.clear();
  // Offsets into the layer's shared arrays are 32-bit; none of them can
  // exceed the layer's byte count.
  if (message.end() - message.position() > std::ptrdiff_t{0xffffffff}) throw MvtFormatError("layer too large");
  // First the layer's own fields, with the features only counted: its
  // framing fails before any feature does, and the arrays are sized once.
  std::size_t featureCount = 0;
  std::size_t featureBytes = 0;
  for (ProtoReader r = message; !r.atEnd();) {
    const std::uint64_t key = r.varint();
    switch (key) {
      case 10: layer.name = sanitizeUtf8(r.text()); break;
      case 18: {
        const ProtoReader f = r.payload("truncated message");
        ++featureCount;
        featureBytes += static_cast<std::size_t>(f.end() - f.position());
        break;
      }
      case 26: layer.keys.push_back(sanitizeUtf8(r.text())); break;
      case 34:
        if (values == layer.values.size()) layer.values.emplace_back();
        readValue(r.payload("truncated message"), layer.values[values++]);
        break;
      case 40: layer.extent = static_cast<std::int64_t>(r.varint()); break;
      case 120: layer.version = static_cast<std::int64_t>(r.varint()); break;
      default: r.skip(static_cast<std::uint32_t>(key & 7)); break;
    }
  }
  layer.values.resize(values);
  layer.features.reserve(featureCount);
  layer.parts.reserve(featureCount);
  // Neither geometry floats nor tags outnumber the feature bytes: the arrays
  // are made that large once (growing copies and touches new pages), filled
  // from the front through pointers and cut to what they hold.
  layer.coords.resize(featureBytes);
  layer.tagData.resize(featureBytes + detail::kPackedSlack);
  LayerFill fill;
  // Then the features, in order; the framing around them was checked above.
  for (ProtoReader r = message; !r.atEnd();) {
    const std::uint64_t key = r.varint();
    if (key == 18) {
      addFeature(r.payload("truncated message"), layer, scratch, fill);
    } else {
      r.skip(static_cast<std::uint32_t>(key & 7));
    }
  }
  layer.coords.resize(fill.coords);
  layer.tagData.resize(fill.tags);
}

MvtLayer decodeLayer(const ProtoReader& message, CommandScratch& scratch) {
  MvtLayer layer;
  decodeLayerInto(message, layer, scratch);
  // Tags take far less than the room made for them and a tile decoded on
  // its own may be kept, so the rest is given back. The coordinates fill
  // about half of theirs, like a grown vector.
  layer.tagData.shrink_to_fit();
  return layer;
}

}  // namespace

MvtTile decodeMvt(std::span<const std::uint8_t> bytes) {
  MvtTile tile;
  CommandScratch scratch;
  ProtoReader r(bytes.data(), bytes.data() + bytes.size());
  while (!r.atEnd()) {
    const std::uint64_t key = r.varint();
    if (key == 26) {
      tile.layers.push_back(decodeLayer(r.payload("truncated message"), scratch));
    } else {
      r.skip(static_cast<std::uint32_t>(key & 7));
    }
  }
  return tile;
}

void decodeMvtInto(std::span<const std::uint8_t> bytes, MvtTile& tile) {
  std::size_t used = 0;
  CommandScratch scratch;
  ProtoReader r(bytes.data(), bytes.data() + bytes.size());
  while (!r.atEnd()) {
    const std::uint64_t key = r.varint();
    if (key == 26) {
      if (used == tile.layers.size()) tile.layers.emplace_back();
      decodeLayerInto(r.payload("truncated message"), tile.layers[used++], scratch);
    } else {
      r.skip(static_cast<std::uint32_t>(key & 7));
    }
  }
  tile.layers.resize(used);
}

}  // namespace tilevane
