/*
 * Turns a request for one local file into an HTTP-style status and body. The get() coroutine hands
 * straight over to answer(), which opens the file anew on each call, parses any range and reads
 * the wanted slice. A missing file or a bad range becomes a status, while a failed size query or
 * read throws HttpClientError.
 */
#include "tilevane/provider/file_range_client.h"

#include <algorithm>
#include <charconv>
#include <fstream>

namespace tilevane {

namespace {

struct ByteRange {
  std::uint64_t first = 0;
  std::uint64_t last = 0;
};

// Accepts only the closed form with both ends, such as "bytes=0-99". "bytes=5-", "bytes=-5" and
// lists yield nothing, which answer() turns into a 400.
std::optional<ByteRange> parseRange(const std::string& header) {
  const std::string prefix = "bytes=";
  if (header.rfind(prefix, 0) != 0) return std::nullopt;
  const char* p = header.data() + prefix.size();
  const char* end = header.data() + header.size();
  ByteRange r;
  auto a = std::from_chars(p, end, r.first);
  if (a.ec != std::errc() || a.ptr == end || *a.ptr != '-') return std::nullopt;
  auto b = std::from_chars(a.ptr + 1, end, r.last);
  if (b.ec != std::errc() || b.ptr != end || r.last < r.first) return std::nullopt;
  return r;
}

std::vector<std::uint8_t> readSlice(std::ifstream& in, std::uint64_t offset, std::uint64_t count) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(count));
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(count));
  // A short read also sets the fail state, so a partly filled buffer is never returned.
  if (!in) throw HttpClientError("read failed");
  return out;
}

}  // namespace

HttpAnswer FileRangeClient::answer(const std::optional<std::string>& range, std::size_t maxBodyBytes) const {
  std::ifstream in(path_, std::ios::binary);
  if (!in) return HttpAnswer{404, {}, false};
  std::error_code ec;
  const std::uint64_t size = std::filesystem::file_size(path_, ec);
  if (ec) throw HttpClientError("cannot read the file size");
  HttpAnswer a;
  if (range) {
    const auto r = parseRange(*range);
    if (!r) return HttpAnswer{400, {}, false};
    if (r->first >= size) return HttpAnswer{416, {}, false};
    // Clamping the end before adding 1 keeps a huge last from overflowing: with size 100, range
    // 90-199 gives 99 - 90 + 1 = 10 bytes.
    const std::uint64_t count = std::min(r->last, size - 1) - r->first + 1;
    a.status = 206;
    a.truncated = count > maxBodyBytes;
    a.body = readSlice(in, r->first, std::min<std::uint64_t>(count, maxBodyBytes));
    return a;
  }
  a.status = 200;
  a.truncated = size > maxBodyBytes;
  a.body = readSlice(in, 0, std::min<std::uint64_t>(size, maxBodyBytes));
  return a;
}

QCoro::Task<HttpAnswer> FileRangeClient::get(std::string url, std::optional<std::string> range,
                                             std::size_t maxBodyBytes, HttpHeaders) {
  co_return answer(range, maxBodyBytes);
}

}  // namespace tilevane
