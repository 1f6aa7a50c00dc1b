/*
 * Inflates one gzip member through a single zlib stream into a buffer that grows in steps up to
 * one byte past the limit. That extra byte tells output that exactly fills the limit from output
 * that exceeds it. The loop only records the last status; its failures are thrown after the stream
 * has been released.
 */
#include "tilevane/core/gunzip.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <string>

namespace tilevane {

std::vector<std::uint8_t> gunzip(const std::uint8_t* data, std::size_t size, std::size_t maxOutput) {
  if (size > std::numeric_limits<uInt>::max()) throw GunzipError("gzip input too large");
  z_stream stream{};
  // 16 + MAX_WBITS: a gzip wrapper only (no raw or zlib streams).
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) throw GunzipError("cannot start inflation");
  stream.next_in = const_cast<Bytef*>(reinterpret_cast<const Bytef*>(data));
  stream.avail_in = static_cast<uInt>(size);

  std::vector<std::uint8_t> out;
  // Grow as the output arrives instead of trusting any size the input claims.
  std::size_t capacity = std::min<std::size_t>(std::max<std::size_t>(size * 4, 4096), maxOutput + 1);
  int status = Z_OK;
  while (true) {
    if (out.size() == capacity) {
      if (capacity > maxOutput) break;
      capacity = std::min(capacity * 2, maxOutput + 1);
    }
    const std::size_t used = out.size();
    out.resize(capacity);
    stream.next_out = out.data() + used;
    stream.avail_out = static_cast<uInt>(std::min<std::size_t>(capacity - used, std::numeric_limits<uInt>::max()));
    const uInt before = stream.avail_out;
    status = inflate(&stream, Z_NO_FLUSH);
    // Trim to what inflate wrote, so the next round appends right behind it.
    out.resize(used + (before - stream.avail_out));
    if (status == Z_STREAM_END) break;
    if (status == Z_BUF_ERROR && stream.avail_in == 0) break;  // input ran out
    if (status != Z_OK) break;
  }
  inflateEnd(&stream);
  // Tested before the status: a run stopped by the cap still holds Z_OK and would otherwise be
  // reported as truncated.
  if (out.size() > maxOutput) {
    throw GunzipError("gzip data inflates past " + std::to_string(maxOutput) + " bytes");
  }
  if (status != Z_STREAM_END) {
    throw GunzipError(status == Z_DATA_ERROR ? "damaged gzip data" : "truncated gzip data");
  }
  return out;
}

}  // namespace tilevane
