#pragma once
// The HTTP client of the map engine: one GET with the caller's headers and,
// optionally, a "range" header, whose body is read up to a limit. Archive
// sources, the style reader and its tile and glyph sources all go through it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <qcoro/qcorotask.h>

namespace tilevane {

struct HttpAnswer {
  int status = 0;
  std::vector<std::uint8_t> body;  // at most the limit asked for
  bool truncated = false;          // the body went on past the limit
};

// A failure of the HTTP layer (connection, timeout, unexpected status).
// Extra request headers, by name.
using HttpHeaders = std::map<std::string, std::string>;

class HttpClientError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RangeHttpClient {
 public:
  virtual ~RangeHttpClient() = default;

  // `range`: the value of the "range" header, e.g. "bytes=0-16383", or none.
  // Reads at most maxBodyBytes of the body, so a server that ignores the range
  // cannot make the caller read a whole archive. `headers` go with the request
  // where the client forwards headers. Throws HttpClientError.
  virtual QCoro::Task<HttpAnswer> get(std::string url, std::optional<std::string> range, std::size_t maxBodyBytes,
                                      HttpHeaders headers = {}) = 0;
};

}  // namespace tilevane
