/*
 * Parses a TZif file into ascending change times, the type that starts at each, and an optional
 * rule for later times, then answers lookups from them. Parsing consumes the bytes strictly in
 * file order, so the reads in fromTzif cannot be rearranged, and it checks type indexes before
 * storing them so that lookups need no checks. An instant is found by binary search; a wall-clock
 * reading is resolved by walking the instant lookup over the stretches around it.
 */
#include "core/time/time_zone.h"

#include <algorithm>
#include <cstring>

namespace orvanta {

namespace {

using std::chrono::seconds;

// Big-endian reads with a bounds check on every step.
class ByteReader {
 public:
  explicit ByteReader(std::span<const unsigned char> bytes) : bytes_(bytes) {}

  // Comparing with the bytes left, rather than adding count to pos_, cannot overflow; pos_ stays
  // at or below the size, so the subtraction cannot wrap either.
  void need(std::uint64_t count, const char* what) const {
    if (count > bytes_.size() - pos_) throw ZoneFileError(std::string("zone file ends inside its ") + what);
  }
  std::span<const unsigned char> take(std::size_t count, const char* what) {
    need(count, what);
    const auto out = bytes_.subspan(pos_, count);
    pos_ += count;
    return out;
  }
  std::uint8_t u8(const char* what) { return take(1, what)[0]; }
  std::uint32_t u32(const char* what) {
    const auto b = take(4, what);
    return std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3];
  }
  std::int64_t i64(const char* what) {
    // Two separate statements fix the order of the reads: the high half comes first in the file.
    const std::uint64_t high = u32(what);
    const std::uint64_t low = u32(what);
    return static_cast<std::int64_t>(high << 32 | low);
  }
  void skip(std::uint64_t count, const char* what) {
    need(count, what);
    pos_ += static_cast<std::size_t>(count);
  }
  std::size_t remaining() const { return bytes_.size() - pos_; }

 private:
  std::span<const unsigned char> bytes_;
  std::size_t pos_ = 0;
};

struct Header {
  char version = 0;
  std::uint32_t isutcnt = 0, isstdcnt = 0, leapcnt = 0, timecnt = 0, typecnt = 0, charcnt = 0;

  // Bytes of the data block that follows, with times of `timeSize` bytes.
  std::uint64_t blockSize(std::uint64_t timeSize) const {
    // Two changes, two types and 8 abbreviation bytes with no other records take 2*4 + 2 + 2*6 + 8
    // = 30 bytes with 32-bit times and 38 with 64-bit ones. Widening the counts before multiplying
    // keeps large ones from wrapping.
    return std::uint64_t{timecnt} * timeSize + timecnt + std::uint64_t{typecnt} * 6 + charcnt +
           std::uint64_t{leapcnt} * (timeSize + 4) + isstdcnt + isutcnt;
  }
};

Header readHeader(ByteReader& in) {
  const auto magic = in.take(4, "header");
  if (std::memcmp(magic.data(), "TZif", 4) != 0) throw ZoneFileError("not a zone file (no TZif mark)");
  Header h;
  h.version = static_cast<char>(in.u8("header"));
  if (h.version != 0 && (h.version < '2' || h.version > '4')) throw ZoneFileError("unknown zone file version");
  in.skip(15, "header");
  h.isutcnt = in.u32("header");
  h.isstdcnt = in.u32("header");
  h.leapcnt = in.u32("header");
  h.timecnt = in.u32("header");
  h.typecnt = in.u32("header");
  h.charcnt = in.u32("header");
  if (h.typecnt == 0 || h.charcnt == 0) throw ZoneFileError("zone file without time types");
  if ((h.isutcnt != 0 && h.isutcnt != h.typecnt) || (h.isstdcnt != 0 && h.isstdcnt != h.typecnt)) {
    throw ZoneFileError("zone file with inconsistent indicator counts");
  }
  if (h.leapcnt != 0) throw ZoneFileError("zone files with leap seconds are not supported");
  return h;
}

// UTC offsets a zone file may hold: a day and a few hours either way.
constexpr std::int64_t kMaxOffset = 26 * 3600;

}  // namespace

TimeZone TimeZone::fromTzif(std::string name, std::span<const unsigned char> bytes) {
  ByteReader in(bytes);
  Header header = readHeader(in);
  std::uint64_t timeSize = 4;
  if (header.version != 0) {
    // Version 2 and later repeat the data with 64-bit times after the
    // 32-bit block; only the second copy is read.
    in.skip(header.blockSize(4), "first data block");
    header = readHeader(in);
    timeSize = 8;
  }
  // Checked before anything is reserved, so a huge count in a short file throws here instead of
  // asking for memory.
  in.need(header.blockSize(timeSize), "data block");

  TimeZone zone;
  zone.name_ = std::move(name);
  zone.changes_.reserve(header.timecnt);
  for (std::uint32_t i = 0; i < header.timecnt; ++i) {
    // The 32-bit value is made signed before it is widened, so 0xFFFFFFFF reads as -1, one second
    // before 1970.
    const std::int64_t at =
        timeSize == 8 ? in.i64("change times") : static_cast<std::int32_t>(in.u32("change times"));
    const ZoneSeconds change{seconds{at}};
    // Equal times are refused too; the binary search in infoAt relies on this order.
    if (!zone.changes_.empty() && change <= zone.changes_.back()) {
      throw ZoneFileError("zone file changes are not in ascending order");
    }
    zone.changes_.push_back(change);
  }
  zone.changeTypes_.reserve(header.timecnt);
  for (std::uint32_t i = 0; i < header.timecnt; ++i) {
    const std::uint8_t type = in.u8("change types");
    if (type >= header.typecnt) throw ZoneFileError("zone file change names a missing time type");
    zone.changeTypes_.push_back(type);
  }
  struct RawType {
    std::int32_t offset;
    bool dst;
    std::uint8_t abbreviation;
  };
  std::vector<RawType> raw;
  for (std::uint32_t i = 0; i < header.typecnt; ++i) {
    const auto offset = static_cast<std::int32_t>(in.u32("time types"));
    const std::uint8_t dst = in.u8("time types");
    const std::uint8_t abbreviation = in.u8("time types");
    if (offset < -kMaxOffset || offset > kMaxOffset) throw ZoneFileError("zone file offset out of range");
    if (dst > 1) throw ZoneFileError("zone file daylight flag is neither 0 nor 1");
    if (abbreviation >= header.charcnt) throw ZoneFileError("zone file abbreviation index out of range");
    raw.push_back({offset, dst == 1, abbreviation});
  }
  const auto chars = in.take(header.charcnt, "abbreviations");
  for (const RawType& r : raw) {
    // The index is a byte position, not an entry number: with LMT and EST each followed by a zero
    // byte, index 4 gives EST and index 5 gives ST.
    const auto* first = chars.data() + r.abbreviation;
    const auto* end = std::find(first, chars.data() + chars.size(), '\0');
    if (end == chars.data() + chars.size()) throw ZoneFileError("zone file abbreviation is not terminated");
    zone.types_.push_back({seconds{r.offset}, r.dst, std::string(first, end)});
  }
  in.skip(std::uint64_t{header.isstdcnt} + header.isutcnt, "indicators");

  if (header.version != 0) {
    // The footer: the rule for later times between two newlines; empty when
    // the file has none.
    if (in.remaining() == 0 || in.u8("footer") != '\n') throw ZoneFileError("zone file footer missing");
    std::string footer;
    for (;;) {
      const auto c = static_cast<char>(in.u8("footer"));
      if (c == '\n') break;
      footer += c;
    }
    if (!footer.empty()) {
      zone.rule_ = PosixZoneRule::parse(footer);
      if (!zone.rule_) throw ZoneFileError("zone file footer is not a valid rule: " + footer);
    }
  }
  return zone;
}

TimeZone TimeZone::utc() {
  TimeZone zone;
  zone.name_ = "UTC";
  zone.types_.push_back({seconds{0}, false, "UTC"});
  return zone;
}

ZoneInfo TimeZone::stretch(std::size_t type, ZoneSeconds begin, ZoneSeconds end) const {
  const Type& t = types_[type];
  return ZoneInfo{begin, end, t.offset, t.dst, t.abbreviation};
}

// A change belongs to the stretch it starts. With changes at 100 and 200, both 100 and 150 give
// the stretch from 100 to 200, 99 gives type 0, and 200 goes to the rule, or to an open-ended
// stretch when there is none.
ZoneInfo TimeZone::infoAt(ZoneSeconds instant) const {
  if (changes_.empty()) {
    return rule_ ? rule_->infoAt(instant) : stretch(0, ZoneSeconds::min(), ZoneSeconds::max());
  }
  const auto after = std::upper_bound(changes_.begin(), changes_.end(), instant);
  if (after == changes_.begin()) return stretch(0, ZoneSeconds::min(), changes_.front());
  const auto last = static_cast<std::size_t>(after - changes_.begin()) - 1;
  if (after != changes_.end()) return stretch(changeTypes_[last], changes_[last], *after);
  if (!rule_) return stretch(changeTypes_[last], changes_[last], ZoneSeconds::max());
  ZoneInfo info = rule_->infoAt(instant);
  // The rule knows nothing of the listed changes, so its stretch may reach back before the last
  // one; raising the start keeps it from overlapping the listed stretches.
  info.begin = std::max(info.begin, changes_[last]);
  return info;
}

LocalZoneInfo TimeZone::infoAt(std::chrono::local_seconds wallClock) const {
  // The stretches whose offsets could turn some instant into this reading:
  // those within the largest offset either side of it read as UTC.
  const ZoneSeconds asUtc{wallClock.time_since_epoch()};
  const seconds reach{kMaxOffset};
  std::vector<ZoneInfo> nearby;
  // Stretches exclude their end, so asking again at info.end yields the next one. The cap of 64
  // bounds the walk.
  ZoneInfo info = infoAt(asUtc - reach);
  for (;;) {
    nearby.push_back(info);
    if (info.end == ZoneSeconds::max() || info.end > asUtc + reach || nearby.size() == 64) break;
    info = infoAt(info.end);
  }

  LocalZoneInfo out;
  // A stretch matches when the reading, turned into UTC with its offset, falls inside it. If +2 h
  // gives way to +1 h at 01:00 UTC, the reading 02:30 means 00:30 in the first stretch and 01:30
  // in the second: both match, so it is ambiguous.
  const auto holds = [&asUtc](const ZoneInfo& i) {
    const ZoneSeconds at = asUtc - i.offset;
    return i.begin <= at && at < i.end;
  };
  std::vector<const ZoneInfo*> matches;
  for (const ZoneInfo& i : nearby) {
    if (holds(i)) matches.push_back(&i);
  }
  if (matches.size() == 1) {
    out.first = *matches[0];
    return out;
  }
  if (matches.size() >= 2) {
    out.kind = LocalZoneInfo::Kind::ambiguous;
    out.first = *matches[0];
    out.second = *matches[1];
    return out;
  }
  // Skipped: the reading falls after the end of one stretch and before the
  // start of the next.
  out.kind = LocalZoneInfo::Kind::nonexistent;
  for (std::size_t k = 0; k + 1 < nearby.size(); ++k) {
    // If +1 h gives way to +2 h at 01:00 UTC, the reading 02:30 means 01:30 by the first offset,
    // past that stretch's end, and 00:30 by the second, before its start, so this pair surrounds
    // the gap.
    if (asUtc - nearby[k].offset >= nearby[k].end && asUtc - nearby[k + 1].offset < nearby[k + 1].begin) {
      out.first = nearby[k];
      out.second = nearby[k + 1];
      return out;
    }
  }
  // With no such pair, both fields get the earliest stretch looked at and the kind stays
  // nonexistent.
  out.first = out.second = nearby.front();
  return out;
}

}  // namespace orvanta
