/*
 * Decodes a glyph range body in one pass through nested cursors for body, font stack and glyph.
 * PbfCursor::payload returns a cursor bounded by the inner message and moves the outer one past
 * it, so each level loops to its own end and leaves unknown keys to skip. readGlyph gathers fields
 * as 64-bit values, plausible checks them and SeenCodePoints turns away repeats before anything is
 * narrowed into an SdfGlyph. Bitmaps remain views into the body. A framing error throws through
 * all levels, so the glyphs gathered so far are lost.
 */
#include "tilevane/text/glyph_pbf.h"

#include <algorithm>
#include <string>
#include <unordered_set>

namespace tilevane {

namespace {

constexpr std::uint64_t kMaxCodePoint = 0x10FFFF;
constexpr std::int64_t kMaxSize = 255;
constexpr std::int64_t kMinBearing = -128;
constexpr std::int64_t kMaxBearing = 127;

// A bounded reader over one message: every read checks the message's end.
class PbfCursor {
 public:
  PbfCursor(const std::uint8_t* begin, const std::uint8_t* end) : pos_(begin), end_(end) {}

  bool atEnd() const { return pos_ >= end_; }

  // Seven bits a byte, lowest group first, with the high bit meaning that more follow: AC 02 gives
  // 0x2C + (2 << 7) = 300. The limit of ten bytes keeps the largest shift at 63, within the 64-bit
  // value.
  std::uint64_t varint() {
    std::uint64_t value = 0;
    for (int i = 0; i < 10; ++i) {
      if (pos_ >= end_) throw GlyphPbfError("truncated varint");
      const std::uint8_t b = *pos_++;
      value |= static_cast<std::uint64_t>(b & 0x7f) << (7 * i);
      if (!(b & 0x80)) return value;
    }
    throw GlyphPbfError("varint too long");
  }

  // Undoes the mapping that keeps small negative numbers short: 0, 1, 2, 3 become 0, -1, 1, -2.
  // For 3, v >> 1 is 1, and 1 ^ -1 is -2.
  static std::int64_t zigzag(std::uint64_t v) {
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
  }

  // A length-delimited payload as its own cursor; `truncated` when it runs
  // past this message.
  PbfCursor payload(const char* truncated) {
    const std::uint64_t length = varint();
    // Compares with the bytes left instead of adding to pos_ first, as a huge length could carry
    // the pointer out of the body.
    if (length > static_cast<std::uint64_t>(end_ - pos_)) throw GlyphPbfError(truncated);
    PbfCursor inner(pos_, pos_ + length);
    // This cursor moves on at once, so its position is right even when the caller drops the inner
    // message or reads only part of it.
    pos_ += length;
    return inner;
  }

  // Expects the key to have been read already and passes over just its value. The low three bits
  // give the wire type; the group types 3 and 4 end in the default branch and fail the body.
  void skip(std::uint64_t key) {
    const auto wireType = static_cast<unsigned>(key & 7);
    switch (wireType) {
      case 0:
        varint();
        return;
      case 1:
        advance(8);
        return;
      case 2:
        advance(varint());
        return;
      case 5:
        advance(4);
        return;
      default:
        throw GlyphPbfError("unsupported wire type " + std::to_string(wireType));
    }
  }

  const std::uint8_t* position() const { return pos_; }
  const std::uint8_t* end() const { return end_; }

 private:
  void advance(std::uint64_t n) {
    if (n > static_cast<std::uint64_t>(end_ - pos_)) throw GlyphPbfError("truncated field");
    pos_ += n;
  }

  const std::uint8_t* pos_;
  const std::uint8_t* end_;
};

// The raw fields of one glyph message, 64-bit as read.
struct RawGlyph {
  // Tells a missing id from code point 0.
  bool hasId = false;
  std::uint64_t id = 0;
  std::uint64_t width = 0, height = 0, advance = 0;
  std::int64_t left = 0, top = 0;
  std::span<const std::uint8_t> bitmap;
};

RawGlyph readGlyph(PbfCursor message) {
  RawGlyph g;
  while (!message.atEnd()) {
    const std::uint64_t key = message.varint();
    // The whole key is matched, wire type included, so a known field number sent with another wire
    // type goes to skip. When a field repeats, the last value stays.
    switch (key) {
      case glyph_pbf::kId:
        g.id = message.varint();
        g.hasId = true;
        break;
      case glyph_pbf::kBitmap: {
        const PbfCursor bytes = message.payload("truncated bytes");
        g.bitmap = std::span<const std::uint8_t>(bytes.position(), static_cast<std::size_t>(bytes.end() - bytes.position()));
        break;
      }
      case glyph_pbf::kWidth:
        g.width = message.varint();
        break;
      case glyph_pbf::kHeight:
        g.height = message.varint();
        break;
      case glyph_pbf::kLeft:
        g.left = PbfCursor::zigzag(message.varint());
        break;
      case glyph_pbf::kTop:
        g.top = PbfCursor::zigzag(message.varint());
        break;
      case glyph_pbf::kAdvance:
        g.advance = message.varint();
        break;
      default:
        message.skip(key);
    }
  }
  return g;
}

// Metrics within what a glyph can have; everything later sizes buffers from
// them in plain ints.
bool plausible(const RawGlyph& g) {
  // Has to run before the casts to int: a width of 4294967301 would otherwise narrow to 5 and look
  // valid.
  return g.hasId && g.id <= kMaxCodePoint && g.width <= kMaxSize && g.height <= kMaxSize &&
         g.advance <= kMaxSize && g.left >= kMinBearing && g.left <= kMaxBearing && g.top >= kMinBearing &&
         g.top <= kMaxBearing;
}

// Code points already decoded: a bit set for the 256 code points of the
// first glyph's range (where a body's glyphs normally lie), a hash set for
// the rest.
class SeenCodePoints {
 public:
  // Returns true the first time a code point is seen. The first call fixes the base: 0x141 sets it
  // to 0x100, and its offset 65 lands in word 1, bit 1.
  bool insert(std::uint32_t id) {
    if (!hasBase_) {
      base_ = id & ~std::uint32_t{0xFF};
      hasBase_ = true;
    }
    // Code points below the base wrap to large offsets and so go to the hash set.
    const std::uint32_t offset = id - base_;
    if (offset < 256) {
      std::uint64_t& word = bits_[offset >> 6];
      const std::uint64_t bit = std::uint64_t{1} << (offset & 63);
      if (word & bit) return false;
      word |= bit;
      return true;
    }
    return others_.insert(id).second;
  }

 private:
  // A flag is needed because 0 is a valid base.
  bool hasBase_ = false;
  std::uint32_t base_ = 0;
  std::uint64_t bits_[4] = {0, 0, 0, 0};
  std::unordered_set<std::uint32_t> others_;
};

// A glyph message with its bitmap takes at least this many bytes; sizing the
// list from it avoids regrowing it while decoding.
constexpr std::size_t kTypicalGlyphBytes = 256;

}  // namespace

std::vector<SdfGlyph> decodeGlyphPbf(std::span<const std::uint8_t> body) {
  std::vector<SdfGlyph> glyphs;
  // A 64 KiB body reserves 264 entries. The cap bounds the memory taken up front for a large body;
  // the list can still grow past it.
  glyphs.reserve(std::min<std::size_t>(body.size() / kTypicalGlyphBytes + 8, 1024));
  SeenCodePoints seen;
  PbfCursor cursor(body.data(), body.data() + body.size());
  while (!cursor.atEnd()) {
    const std::uint64_t key = cursor.varint();
    if (key != glyph_pbf::kFontStack) {
      cursor.skip(key);
      continue;
    }
    PbfCursor stack = cursor.payload("truncated message");
    while (!stack.atEnd()) {
      const std::uint64_t stackKey = stack.varint();
      if (stackKey != glyph_pbf::kGlyph) {
        stack.skip(stackKey);
        continue;
      }
      // The payload is taken before any check, so the two skips below resume at the next glyph.
      const RawGlyph raw = readGlyph(stack.payload("truncated message"));
      if (!plausible(raw)) continue;
      const auto id = static_cast<std::uint32_t>(raw.id);
      // Comes after the plausibility check, so a rejected glyph does not block a later valid one
      // with the same code point.
      if (!seen.insert(id)) continue;
      SdfGlyph glyph;
      glyph.id = id;
      glyph.width = static_cast<int>(raw.width);
      glyph.height = static_cast<int>(raw.height);
      glyph.left = static_cast<int>(raw.left);
      glyph.top = static_cast<int>(raw.top);
      glyph.advance = static_cast<int>(raw.advance);
      glyph.bitmap = raw.bitmap;
      glyphs.push_back(glyph);
    }
  }
  return glyphs;
}

}  // namespace tilevane
