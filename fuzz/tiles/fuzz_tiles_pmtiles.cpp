// Arbitrary bytes read as a PMTiles archive: the header, the input itself as
// a directory, and the whole source (open, then tiles of zooms 0 to 3
// through root and leaf directories) never crash, hang or allocate without
// bound. Failures must come out as exceptions at open or error responses.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tilevane/cache/run_synchronously.h"
#include "tilevane/provider/pmtiles_format.h"
#include "tilevane/provider/pmtiles_provider.h"

using namespace tilevane;

namespace {

// Serves the input as an archive that honours ranges.
class MemoryClient final : public RangeHttpClient {
 public:
  MemoryClient(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  QCoro::Task<HttpAnswer> get(std::string, std::optional<std::string> range, std::size_t maxBodyBytes, HttpHeaders = {}) override {
    std::uint64_t first = 0, last = size_ ? size_ - 1 : 0;
    if (range) {
      const auto dash = range->find('-');
      first = std::stoull(range->substr(6, dash - 6));
      last = std::stoull(range->substr(dash + 1));
      if (first >= size_) co_return HttpAnswer{416, {}, false};
    }
    const std::uint64_t end = std::min<std::uint64_t>(last + 1, size_);
    const std::uint64_t count = std::min<std::uint64_t>(end - first, maxBodyBytes);
    co_return HttpAnswer{range ? 206 : 200, std::vector<std::uint8_t>(data_ + first, data_ + first + count),
                         end - first > maxBodyBytes};
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    PmTilesDirectory::decode(data, size).find(size);
  } catch (const PmTilesException&) {
  }
  MemoryClient client(data, size);
  PmTilesVectorTileProvider::Options options;
  options.delay = [](std::chrono::milliseconds) -> QCoro::Task<void> { co_return; };
  std::shared_ptr<PmTilesVectorTileProvider> source;
  try {
    source = runSynchronously(PmTilesVectorTileProvider::open("mem", client, options));
  } catch (const PmTilesException&) {
    return 0;
  } catch (const RangeNotSupportedException&) {
    return 0;
  } catch (const HttpClientError&) {
    return 0;
  }
  for (int z = 0; z <= 3; ++z) {
    for (int x = 0; x < (1 << z); ++x) {
      for (int y = 0; y < (1 << z); ++y) {
        const TileResponse r = runSynchronously(source->load(TileKey(z, x, y), CancellationToken::none()));
        if (r.kind == TileResponse::Kind::kData && r.bytes->empty()) __builtin_trap();
      }
    }
  }
  source->dispose();
  return 0;
}
