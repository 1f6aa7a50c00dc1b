#pragma once
// Builds small PMTiles archives in memory for tests, and a range client over
// them whose misbehaviour can be scripted.
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tilevane/cache/shared_future.h"
#include "tilevane/provider/file_range_client.h"
#include "tilevane/provider/pmtiles_format.h"
#include "tilevane/provider/range_http_client.h"

namespace tilevane::testing {

using Bytes = std::vector<std::uint8_t>;

inline void putVarint(Bytes& out, std::uint64_t v) {
  do {
    std::uint8_t b = v & 0x7f;
    v >>= 7;
    if (v) b |= 0x80;
    out.push_back(b);
  } while (v);
}

// Offsets are written as stored (value + 1), chained entries as 0 when
// `chain` is set.
inline Bytes serializeDirectory(const std::vector<PmTilesEntry>& entries, bool chain = true) {
  Bytes out;
  putVarint(out, entries.size());
  std::uint64_t last = 0;
  for (const auto& e : entries) {
    putVarint(out, e.tileId - last);
    last = e.tileId;
  }
  for (const auto& e : entries) putVarint(out, e.runLength);
  for (const auto& e : entries) putVarint(out, e.length);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& e = entries[i];
    const bool follows = i > 0 && e.offset == entries[i - 1].offset + entries[i - 1].length;
    putVarint(out, chain && follows ? 0 : e.offset + 1);
  }
  return out;
}

inline Bytes gzipBytes(const Bytes& in) {
  z_stream s{};
  deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  Bytes out(deflateBound(&s, in.size()) + 32);
  s.next_in = const_cast<Bytef*>(in.data());
  s.avail_in = static_cast<uInt>(in.size());
  s.next_out = out.data();
  s.avail_out = static_cast<uInt>(out.size());
  deflate(&s, Z_FINISH);
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}

struct ArchiveParts {
  Bytes root;    // already compressed when internalCompression is 2
  Bytes leaves;  // likewise
  Bytes tiles;
  std::uint8_t internalCompression = 1;
  std::uint8_t tileCompression = 1;
  std::uint8_t minZoom = 0;
  std::uint8_t maxZoom = 14;
  // Space between the header and the root directory.
  std::size_t rootPadding = 0;
};

inline void putU64(Bytes& b, std::size_t at, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline Bytes buildArchive(const ArchiveParts& p) {
  Bytes out(127, 0);
  std::memcpy(out.data(), "PMTiles", 7);
  out[7] = 3;
  const std::uint64_t rootOffset = 127 + p.rootPadding;
  const std::uint64_t leafOffset = rootOffset + p.root.size();
  const std::uint64_t tileOffset = leafOffset + p.leaves.size();
  putU64(out, 8, rootOffset);
  putU64(out, 16, p.root.size());
  putU64(out, 40, leafOffset);
  putU64(out, 48, p.leaves.size());
  putU64(out, 56, tileOffset);
  putU64(out, 64, p.tiles.size());
  out[97] = p.internalCompression;
  out[98] = p.tileCompression;
  out[100] = p.minZoom;
  out[101] = p.maxZoom;
  out.resize(rootOffset, 0);
  out.insert(out.end(), p.root.begin(), p.root.end());
  out.insert(out.end(), p.leaves.begin(), p.leaves.end());
  out.insert(out.end(), p.tiles.begin(), p.tiles.end());
  return out;
}

// Serves an archive from memory. By default it honours ranges like a good
// server; `ignoreRanges` answers 200 with the whole body (read up to the
// caller's limit); `refuseRanges` answers 416 to every range; `script` gives
// the next answers (an answer with status -1 throws an HTTP failure).
class MemoryRangeClient final : public RangeHttpClient {
 public:
  explicit MemoryRangeClient(Bytes archive) : archive_(std::move(archive)) {}

  bool ignoreRanges = false;
  bool refuseRanges = false;
  std::deque<HttpAnswer> script;
  std::vector<std::optional<std::string>> requests;
  std::vector<std::size_t> limits;
  // When set, answers wait until the gate opens.
  std::optional<SharedPromise<int>> gate;

  QCoro::Task<HttpAnswer> get(std::string, std::optional<std::string> range, std::size_t maxBodyBytes, HttpHeaders = {}) override {
    requests.push_back(range);
    limits.push_back(maxBodyBytes);
    if (gate) co_await gate->future();
    if (!script.empty()) {
      HttpAnswer a = script.front();
      script.pop_front();
      if (a.status == -1) throw HttpClientError("connection reset");
      co_return a;
    }
    if (range && refuseRanges) co_return HttpAnswer{416, {}, false};
    if (!range || ignoreRanges) {
      HttpAnswer a{200, archive_, false};
      if (a.body.size() > maxBodyBytes) {
        a.body.resize(maxBodyBytes);
        a.truncated = true;
      }
      co_return a;
    }
    // "bytes=a-b"
    const auto dash = range->find('-');
    const std::uint64_t first = std::stoull(range->substr(6, dash - 6));
    const std::uint64_t last = std::stoull(range->substr(dash + 1));
    if (first >= archive_.size()) co_return HttpAnswer{416, {}, false};
    const std::uint64_t end = std::min<std::uint64_t>(last + 1, archive_.size());
    co_return HttpAnswer{206, Bytes(archive_.begin() + first, archive_.begin() + end), false};
  }

  Bytes archive_;
};

}  // namespace tilevane::testing
