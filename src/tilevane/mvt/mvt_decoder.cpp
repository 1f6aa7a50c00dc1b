#include "tilevane/mvt/mvt_decoder.h"

#include <utility>

#include "tilevane/mvt/mvt_geometry.h"
#include "tilevane/mvt/proto_reader.h"

namespace tilevane {
namespace {

using detail::ProtoReader;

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

MvtValue decodeValue(ProtoReader r) {
  MvtValue value;
  while (!r.atEnd()) {
    const std::uint64_t key = r.varint();
    switch (key) {
      case 10: value = sanitizeUtf8(r.text()); break;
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
      default: r.skip(static_cast<std::uint32_t>(key & 7)); break;
    }
  }
  return value;
}

// Reads one feature message; returns false when the feature is dropped.
bool decodeFeature(ProtoReader r, MvtFeature& f, std::vector<std::uint32_t>& geometry) {
  geometry.clear();
  while (!r.atEnd()) {
    const std::uint64_t key = r.varint();
    switch (key) {
      case 8: f.id = static_cast<std::int64_t>(r.varint()); break;
      case 18: r.packedUint32(f.tags); break;
      case 24: {
        const std::uint64_t t = r.varint();
        f.type = t <= 3 ? static_cast<MvtGeomType>(t) : MvtGeomType::unknown;
        break;
      }
      case 34: r.packedUint32(geometry); break;
      default: r.skip(static_cast<std::uint32_t>(key & 7)); break;
    }
  }
  return decodeMvtGeometry(geometry, f);
}

MvtLayer decodeLayer(ProtoReader r) {
  MvtLayer layer;
  std::vector<ProtoReader> featureMessages;
  while (!r.atEnd()) {
    const std::uint64_t key = r.varint();
    switch (key) {
      case 10: layer.name = sanitizeUtf8(r.text()); break;
      case 18: featureMessages.push_back(r.payload("truncated message")); break;
      case 26: layer.keys.push_back(sanitizeUtf8(r.text())); break;
      case 34: layer.values.push_back(decodeValue(r.payload("truncated message"))); break;
      case 40: layer.extent = static_cast<std::int64_t>(r.varint()); break;
      case 120: layer.version = static_cast<std::int64_t>(r.varint()); break;
      default: r.skip(static_cast<std::uint32_t>(key & 7)); break;
    }
  }
  layer.features.reserve(featureMessages.size());
  std::vector<std::uint32_t> geometry;
  for (const ProtoReader& message : featureMessages) {
    // Decoded in place; a dropped feature is taken off again.
    MvtFeature& f = layer.features.emplace_back();
    if (!decodeFeature(message, f, geometry)) layer.features.pop_back();
  }
  return layer;
}

}  // namespace

MvtTile decodeMvt(std::span<const std::uint8_t> bytes) {
  MvtTile tile;
  ProtoReader r(bytes.data(), bytes.data() + bytes.size());
  while (!r.atEnd()) {
    const std::uint64_t key = r.varint();
    if (key == 26) {
      tile.layers.push_back(decodeLayer(r.payload("truncated message")));
    } else {
      r.skip(static_cast<std::uint32_t>(key & 7));
    }
  }
  return tile;
}

}  // namespace tilevane
