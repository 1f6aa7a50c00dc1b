#pragma once
// RangeHttpClient over Qt's network access: one GET per call with the
// caller's headers and an optional "range" header, a whole-request deadline,
// no redirects, only http and https, and a body read no further than the
// caller's limit (the reply is aborted there, so a host that ignores the
// range cannot make us download a whole archive).
#include <chrono>

#include <QNetworkAccessManager>

#include "tilevane/provider/range_http_client.h"

namespace tilevane {

class NetworkRangeClient final : public RangeHttpClient {
 public:
  // The manager is not owned and must outlive the client's requests.
  explicit NetworkRangeClient(QNetworkAccessManager& network,
                              std::chrono::milliseconds deadline = std::chrono::seconds(30))
      : network_(network), deadline_(deadline) {}

  QCoro::Task<HttpAnswer> get(std::string url, std::optional<std::string> range, std::size_t maxBodyBytes,
                              HttpHeaders headers = {}) override;

 private:
  QNetworkAccessManager& network_;
  std::chrono::milliseconds deadline_;
};

}  // namespace tilevane
