#pragma once
// A tile source reading one URL template ("{z}", "{x}" and "{y}" replaced per
// tile): one GET per tile load, retried on a failed connection or a server
// error. Without a client of its own it makes one and closes it on dispose().
//
// Stand-in: the tile-sources work replaces it; the style reader relies only on
// the constructor, the template and zoom range read back, and dispose().
#include <cstddef>
#include <memory>
#include <string>

#include <qcoro/qcorotask.h>

#include "tilevane/provider/range_http_client.h"
#include "tilevane/provider/vector_tile_provider.h"

namespace tilevane {

class NetworkVectorTileProvider final : public VectorTileProvider {
 public:
  static constexpr int kDefaultRetries = 2;
  // Larger tile bodies are treated as damage.
  static constexpr std::size_t kMaxTileBytes = std::size_t{32} << 20;

  // `client`: not owned and must outlive the provider; nullptr makes one.
  NetworkVectorTileProvider(std::string urlTemplate, int maxzoom, int minzoom, RangeHttpClient* client = nullptr,
                            int maxRetries = kDefaultRetries);
  ~NetworkVectorTileProvider() override;

  QCoro::Task<TileResponse> load(TileKey key, std::shared_ptr<CancellationToken> cancellation) override;
  std::string cacheKey() const override { return "network:" + urlTemplate_; }
  int minzoom() const override { return minzoom_; }
  int maxzoom() const override { return maxzoom_; }
  void dispose() override;

  const std::string& urlTemplate() const { return urlTemplate_; }
  int maxRetries() const { return maxRetries_; }
  bool isDisposed() const { return *disposed_; }
  bool ownsClient() const { return ownedClient_ != nullptr || ownedClosed_; }

  // The template with one tile's address filled in.
  static std::string tileUrl(const std::string& urlTemplate, TileKey key);

 private:
  struct OwnedClient;

  std::string urlTemplate_;
  int maxzoom_;
  int minzoom_;
  int maxRetries_;
  RangeHttpClient* client_;
  // Shared with loads in flight, so closing it never pulls a reply from under them.
  std::shared_ptr<OwnedClient> ownedClient_;
  bool ownedClosed_ = false;
  std::shared_ptr<bool> disposed_ = std::make_shared<bool>(false);
};

}  // namespace tilevane
