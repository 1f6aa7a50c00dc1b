#pragma once
// The HTTP side of an archive source: one GET, optionally with a "range"
// header, whose body is read up to a limit.
#include <cstddef>
#include <cstdint>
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
class HttpClientError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RangeHttpClient {
 public:
  virtual ~RangeHttpClient() = default;

  // `range`: the value of the "range" header, e.g. "bytes=0-16383", or none.
  // Reads at most maxBodyBytes of the body, so a server that ignores the range
  // cannot make the caller read a whole archive. Throws HttpClientError.
  virtual QCoro::Task<HttpAnswer> get(std::string url, std::optional<std::string> range,
                                      std::size_t maxBodyBytes) = 0;
};

}  // namespace tilevane
