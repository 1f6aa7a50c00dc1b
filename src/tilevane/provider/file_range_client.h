#pragma once
// Serves one local archive file the way an HTTP server honouring byte ranges
// would: 206 with the asked bytes (short at the end of the file), 416 for a
// range that starts past the end, 200 with the file for a plain request.
#include <filesystem>

#include "tilevane/provider/range_http_client.h"

namespace tilevane {

class FileRangeClient final : public RangeHttpClient {
 public:
  explicit FileRangeClient(std::filesystem::path path) : path_(std::move(path)) {}

  // The URL is ignored: this client serves its one file.
  QCoro::Task<HttpAnswer> get(std::string url, std::optional<std::string> range, std::size_t maxBodyBytes,
                              HttpHeaders headers = {}) override;

  // The same answer without a coroutine.
  HttpAnswer answer(const std::optional<std::string>& range, std::size_t maxBodyBytes) const;

 private:
  std::filesystem::path path_;
};

}  // namespace tilevane
