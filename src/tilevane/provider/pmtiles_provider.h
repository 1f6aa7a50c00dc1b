#pragma once
// A tile source reading one PMTiles version 3 archive over HTTP byte ranges:
// the header and root directory once at open, leaf directories on demand
// (cached and fetched once however many tiles need them), tiles with retries.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <qcoro/qcorotask.h>

#include "tilevane/cache/lru_cache.h"
#include "tilevane/cache/single_flight.h"
#include "tilevane/provider/pmtiles_format.h"
#include "tilevane/provider/range_http_client.h"
#include "tilevane/provider/vector_tile_provider.h"

namespace tilevane {

// The host answered a range request with something other than the range.
class RangeNotSupportedException : public std::runtime_error {
 public:
  explicit RangeNotSupportedException(const std::string& message)
      : std::runtime_error(message), message_(message) {}
  // "RangeNotSupported: <message>"
  std::string toString() const { return "RangeNotSupported: " + message_; }

 private:
  std::string message_;
};

class PmTilesVectorTileProvider final : public VectorTileProvider,
                                        public std::enable_shared_from_this<PmTilesVectorTileProvider> {
 public:
  using Logger = std::function<void(const std::string&)>;
  using Delay = std::function<QCoro::Task<void>(std::chrono::milliseconds)>;

  struct Options {
    std::optional<int> minzoom;  // override the header's
    std::optional<int> maxzoom;
    Logger logger;               // none: messages are dropped
    Delay delay;                 // none: a real timer
  };

  static constexpr int kRetries = 2;
  static constexpr std::size_t kFirstFetchBytes = 16384;
  static constexpr std::size_t kLeafCacheEntries = 32;
  static constexpr std::int64_t kLeafCacheBudget = 2097152;
  // Tiles longer than this are treated as damage.
  static constexpr std::uint64_t kMaxTileBytes = std::uint64_t{64} << 20;
  // A host that ignores byte ranges sends the archive from its start: at most
  // this much of it is read to slice a range out of it.
  static constexpr std::uint64_t kMaxUnrangedPrefix = std::uint64_t{32} << 20;

  // Reads the header and the root directory. Throws PmTilesException,
  // RangeNotSupportedException or HttpClientError. The client is not owned
  // and must outlive the source.
  static QCoro::Task<std::shared_ptr<PmTilesVectorTileProvider>> open(std::string url, RangeHttpClient& client,
                                                                      Options options = {});

  QCoro::Task<TileResponse> load(TileKey key, std::shared_ptr<CancellationToken> cancellation) override;
  std::string cacheKey() const override { return "pmtiles:" + url_; }
  int minzoom() const override { return minzoom_; }
  int maxzoom() const override { return maxzoom_; }
  void dispose() override;

  const PmTilesHeader& header() const { return header_; }
  bool isDisposed() const { return disposed_; }
  std::size_t cachedLeafCount() const { return leafCache_.size(); }

  // Public for the constructor's use by open(); not meant to be called.
  struct Private {};
  PmTilesVectorTileProvider(Private, std::string url, RangeHttpClient& client, Options options);

 private:
  using Bytes = std::vector<std::uint8_t>;
  using DirectoryPtr = std::shared_ptr<const PmTilesDirectory>;

  QCoro::Task<Bytes> rangeFetch(std::uint64_t offset, std::uint64_t length, bool tolerateShort);
  QCoro::Task<std::optional<Bytes>> fetchWithRetries(std::uint64_t offset, std::uint64_t length,
                                                     std::shared_ptr<CancellationToken> token);
  QCoro::Task<TileResponse> loadTile(std::uint64_t tileId, std::shared_ptr<JoinedCancellationToken> token);
  QCoro::Task<DirectoryPtr> leafDirectory(PmTilesEntry entry);
  QCoro::Task<DirectoryPtr> fetchLeaf(PmTilesEntry entry);
  DirectoryPtr decodeDirectory(const Bytes& bytes) const;
  void log(const std::string& message) const;

  std::string url_;
  std::map<std::string, std::string> headers_;  // extra request headers; none here
  PmTilesHeader header_;
  int retries_ = kRetries;
  Logger logger_;
  Delay delay_;
  int minzoom_ = 0;
  int maxzoom_ = 0;
  RangeHttpClient& client_;
  DirectoryPtr root_;
  LruCache<std::uint64_t, DirectoryPtr> leafCache_;
  SingleFlight<std::uint64_t, DirectoryPtr> leafFlights_;
  SingleFlight<std::uint64_t, TileResponse> tileFlights_;
  bool disposed_ = false;
};

}  // namespace tilevane
