/*
 * Decodes a whole tile by walking nested messages: the tile hands each layer to protozeroLayer,
 * which passes over the layer twice, first for names, keys, values and feature sizes, then for the
 * features. Features share the layer's coordinate and tag arrays, and a feature finds its tags by
 * offsets into them. The readers only borrow the input bytes, which must stay alive during the
 * call, while the finished tile owns its data. Truncated input makes protozero throw, and the
 * partly built tile is then discarded.
 */
#pragma once
// The vector tile decoder with Debian's protozero as its protocol-buffer
// reader instead of proto_reader.h, for measuring the two on the same tile:
// the same fields, caps and geometry code, the packed fields read with
// protozero's checked varints. Text is copied without the UTF-8 repair the
// real decoder does (a small share of a tile), which favours this one
// slightly.
#include <protozero/pbf_reader.hpp>
#include <protozero/varint.hpp>

#include <algorithm>
#include <span>
#include <vector>

#include "tilevane/mvt/mvt_geometry.h"
#include "tilevane/mvt/mvt_tile.h"

namespace bench {

// A cursor over packed varints. Each next() moves p past one varint and throws if it is cut off by
// end; callers stop when p equals end. Values wider than 32 bits keep their low 32 bits: the bytes
// AC 02 give 300.
struct ProtozeroVarints {
  const char* p;
  const char* end;
  std::uint32_t next() { return static_cast<std::uint32_t>(protozero::decode_varint(&p, end)); }
};

// The reader is taken by value, so the caller's position does not move. If a message carries
// several value fields the last one wins, and if it carries none the default MvtValue is returned.
inline tilevane::MvtValue protozeroValue(protozero::pbf_reader r) {
  tilevane::MvtValue value;
  while (r.next()) {
    switch (r.tag()) {
      case 1: value = r.get_string(); break;
      // Widened so that floats and doubles are held as the same alternative of the value.
      case 2: value = static_cast<double>(r.get_float()); break;
      case 3: value = r.get_double(); break;
      case 4: value = r.get_int64(); break;
      // Unsigned values share the signed alternative, so one above the signed maximum turns
      // negative: 2^64 - 1 becomes -1.
      case 5: value = static_cast<std::int64_t>(r.get_uint64()); break;
      case 6: value = r.get_sint64(); break;
      case 7: value = r.get_bool(); break;
      default: r.skip(); break;
    }
  }
  return value;
}

inline void protozeroFeature(protozero::pbf_reader r, tilevane::MvtLayer& layer) {
  using namespace tilevane;
  std::int64_t id = 0;
  MvtGeomType type = MvtGeomType::unknown;
  // Packed fields as protozero's packed ranges hold them: their bytes, read
  // varint by varint.
  protozero::data_view tags, geometry;
  while (r.next()) {
    // Matches field number and wire type together, so a known number with an unexpected wire type
    // is skipped and not misread. Tags and geometry are only noted here as views, since fields may
    // arrive in any order and the type has to be known before the geometry is decoded.
    switch (r.tag_and_type()) {
      case protozero::tag_and_type(1, protozero::pbf_wire_type::varint): id = static_cast<std::int64_t>(r.get_uint64()); break;
      case protozero::tag_and_type(2, protozero::pbf_wire_type::length_delimited): tags = r.get_view(); break;
      case protozero::tag_and_type(3, protozero::pbf_wire_type::varint): {
        const std::uint64_t t = r.get_uint64();
        // Checked before the cast so that a number past the last known type becomes unknown.
        type = t <= 3 ? static_cast<MvtGeomType>(t) : MvtGeomType::unknown;
        break;
      }
      case protozero::tag_and_type(4, protozero::pbf_wire_type::length_delimited): geometry = r.get_view(); break;
      default: r.skip(); break;
    }
  }
  MvtFeature& f = layer.features.emplace_back();
  f.id = id;
  f.type = type;
  // Keeps its capacity from one feature to the next, with a separate buffer for each thread; it
  // must be cleared before use.
  thread_local std::vector<std::uint32_t> commands;
  commands.clear();
  std::uint32_t bits = 0;
  for (ProtozeroVarints in{geometry.data(), geometry.data() + geometry.size()}; in.p != in.end;) {
    commands.push_back(in.next());
    // The OR of all commands has no bit above the highest one in the largest command, so it bounds
    // them without a second pass: 9, 50 and 34 give 59, hence all are below 64.
    bits |= commands.back();
  }
  const std::size_t base = layer.coords.size();
  // Makes room for one float per command integer, then cuts back to what was written. With base
  // 100, 3 integers and 2 floats, the size goes to 103 and then to 102.
  layer.coords.resize(base + commands.size());
  const std::size_t floats =
      tilevane::decodeMvtGeometry(commands.data(), commands.size(), bits, f, layer.coords.data(), base, layer.parts);
  layer.coords.resize(base + floats);
  // A feature without coordinates is taken out again. Its tags have not been appended yet, so no
  // tag data is left behind.
  if (floats == 0) {
    layer.features.pop_back();
    return;
  }
  // The tags are the half-open range from tagsBegin to tagsEnd: 4 integers added after 10 existing
  // ones give 10 to 14.
  f.tagsBegin = static_cast<std::uint32_t>(layer.tagData.size());
  for (ProtozeroVarints in{tags.data(), tags.data() + tags.size()}; in.p != in.end;) layer.tagData.push_back(in.next());
  f.tagsEnd = static_cast<std::uint32_t>(layer.tagData.size());
}

inline void protozeroLayer(protozero::pbf_reader message, tilevane::MvtLayer& layer) {
  layer = {};
  std::size_t featureCount = 0, featureBytes = 0;
  for (protozero::pbf_reader r = message; r.next();) {
    switch (r.tag_and_type()) {
      case protozero::tag_and_type(1, protozero::pbf_wire_type::length_delimited): layer.name = r.get_string(); break;
      case protozero::tag_and_type(2, protozero::pbf_wire_type::length_delimited):
        ++featureCount;
        // Taking the view also moves the reader past the feature, which is decoded in the second
        // pass.
        featureBytes += r.get_view().size();
        break;
      // Keys and values are stored in message order, duplicates included, because feature tags
      // refer to them by index.
      case protozero::tag_and_type(3, protozero::pbf_wire_type::length_delimited): layer.keys.push_back(r.get_string()); break;
      case protozero::tag_and_type(4, protozero::pbf_wire_type::length_delimited):
        layer.values.push_back(protozeroValue(r.get_message()));
        break;
      case protozero::tag_and_type(5, protozero::pbf_wire_type::varint): layer.extent = r.get_int64(); break;
      case protozero::tag_and_type(15, protozero::pbf_wire_type::varint): layer.version = r.get_int64(); break;
      default: r.skip(); break;
    }
  }
  layer.features.reserve(featureCount);
  layer.parts.reserve(featureCount);
  // A varint takes at least one byte, so the features' total byte size is an upper bound on their
  // integers, and these two arrays can be reserved once.
  layer.coords.reserve(featureBytes);
  layer.tagData.reserve(featureBytes);
  // Copying the reader copies only a view, so this pass starts again at the first field of the
  // layer.
  for (protozero::pbf_reader r = message; r.next();) {
    if (r.tag_and_type() == protozero::tag_and_type(2, protozero::pbf_wire_type::length_delimited)) {
      protozeroFeature(r.get_message(), layer);
    } else {
      r.skip();
    }
  }
}

// Decodes into `tile`, like tilevane::decodeMvtInto (each layer's arrays
// are made afresh here, as the fresh decode does).
inline tilevane::MvtTile protozeroDecodeMvt(std::span<const std::uint8_t> bytes) {
  tilevane::MvtTile tile;
  protozero::pbf_reader r(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  while (r.next()) {
    if (r.tag_and_type() == protozero::tag_and_type(3, protozero::pbf_wire_type::length_delimited)) {
      protozeroLayer(r.get_message(), tile.layers.emplace_back());
    } else {
      r.skip();
    }
  }
  return tile;
}

}  // namespace bench
