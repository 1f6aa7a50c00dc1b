/*
 * Loads a tile by filling its address into a URL template and sending a plain GET, using the
 * caller's client or one made here. Each load takes its own copies of the shared disposed flag and
 * the owned client, so it can finish after the provider is gone. dispose() and the destructor
 * signal running loads through that flag.
 */
#include "tilevane/provider/standin_network_vector_tile_provider.h"

#include <QNetworkAccessManager>

#include "tilevane/provider/network_range_client.h"
#include "tilevane/core/text_edits.h"

namespace tilevane {

// The client is built from the manager, so network must stay declared first; it is then also
// destroyed last.
struct NetworkVectorTileProvider::OwnedClient {
  QNetworkAccessManager network;
  NetworkRangeClient client{network};
};

NetworkVectorTileProvider::NetworkVectorTileProvider(std::string urlTemplate, int maxzoom, int minzoom,
                                                     RangeHttpClient* client, int maxRetries)
    : urlTemplate_(std::move(urlTemplate)),
      maxzoom_(maxzoom),
      minzoom_(minzoom),
      maxRetries_(maxRetries < 0 ? 0 : maxRetries),
      client_(client) {
  if (!client_) {
    ownedClient_ = std::make_shared<OwnedClient>();
    client_ = &ownedClient_->client;
  }
}

NetworkVectorTileProvider::~NetworkVectorTileProvider() { *disposed_ = true; }

std::string NetworkVectorTileProvider::tileUrl(const std::string& urlTemplate, TileKey key) {
  std::string url = urlTemplate;
  replaceAll(url, "{z}", std::to_string(key.z()));
  replaceAll(url, "{x}", std::to_string(key.x()));
  replaceAll(url, "{y}", std::to_string(key.y()));
  return url;
}

QCoro::Task<TileResponse> NetworkVectorTileProvider::load(TileKey key,
                                                          std::shared_ptr<CancellationToken> cancellation) {
  // After dispose() client_ may point to a released client, so this test has to come before it is
  // used.
  if (*disposed_) co_return TileResponse::cancelled();
  // Everything the loop needs is held here: the provider may be disposed or
  // destroyed while a request is out.
  auto disposed = disposed_;
  auto owned = ownedClient_;
  RangeHttpClient* client = client_;
  const std::string url = tileUrl(urlTemplate_, key);
  // The default of 2 retries gives three attempts, made without a pause between them.
  const int attempts = maxRetries_ + 1;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (*disposed || (cancellation && cancellation->isCancelled())) co_return TileResponse::cancelled();
    std::optional<HttpAnswer> answer;
    try {
      QCoro::Task<HttpAnswer> request = client->get(url, std::nullopt, kMaxTileBytes);
      answer = co_await std::move(request);
    } catch (const HttpClientError&) {
      continue;
    }
    if (*disposed || (cancellation && cancellation->isCancelled())) co_return TileResponse::cancelled();
    if (answer->status == 200 && !answer->truncated) co_return TileResponse::data(std::move(answer->body));
    if (answer->status == 204 || answer->status == 404) co_return TileResponse::notFound();
    // Only complete answers with status 500 or above reach another attempt; a 403 or an oversized
    // 200 fails at once.
    if (answer->status < 500 || answer->truncated) co_return TileResponse::error();
  }
  co_return TileResponse::error();
}

void NetworkVectorTileProvider::dispose() {
  if (*disposed_) return;
  *disposed_ = true;
  if (ownedClient_) {
    ownedClient_.reset();
    // Keeps ownsClient() true after the client itself has been released.
    ownedClosed_ = true;
  }
}

}  // namespace tilevane
