#pragma once
// Loads the files a style names: "asset://" keys from the bundled Qt
// resources, everything else with one GET through the map engine's HTTP
// client. No retries and no cache at this level.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>
#include <qcoro/qcorotask.h>

#include "tilevane/provider/range_http_client.h"

namespace tilevane {

// A style file that could not be loaded or read. what() is the message.
class StyleReaderException : public std::runtime_error {
 public:
  explicit StyleReaderException(const std::string& message) : std::runtime_error(message) {}
  // "StyleReaderException: <message>"
  std::string toString() const { return std::string("StyleReaderException: ") + what(); }
};

// The text of an error as the reader's messages show it.
std::string describeStyleError(std::exception_ptr error);

class StyleLoader {
 public:
  using Bytes = std::vector<std::uint8_t>;
  // Largest style document, TileJSON, sprite index or sheet.
  static constexpr std::size_t kMaxBodyBytes = std::size_t{32} << 20;
  // Largest glyph range body, the map transport's own cap; real ranges are
  // well under 1 MB.
  static constexpr std::size_t kMaxGlyphRangeBytes = std::size_t{8} << 20;

  // The client is not owned and must outlive every load.
  StyleLoader(RangeHttpClient& client, HttpHeaders headers) : client_(client), headers_(std::move(headers)) {}

  // Throws StyleReaderException for a refused URL, a status other than 200 or
  // a body over `maxBytes`, and HttpClientError when the request fails.
  QCoro::Task<Bytes> loadBytes(std::string url, std::size_t maxBytes = kMaxBodyBytes) const;
  // The bytes as a JSON object; a parse error for malformed bytes and
  // StyleReaderException for any other JSON value.
  QCoro::Task<nlohmann::ordered_json> loadJson(std::string url) const;

 private:
  QCoro::Task<Bytes> fetch(std::string url, std::size_t maxBytes) const;

  RangeHttpClient& client_;
  HttpHeaders headers_;
};

}  // namespace tilevane
