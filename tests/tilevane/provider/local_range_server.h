/*
 * Answers each request from one in-memory archive and notes its range header, so tests can check
 * what a client asked for as well as what it received. A request with a range gets that slice;
 * without one, or with ignoreRanges set, it gets the whole body. The flag is read per request, so
 * it has to be set before the client asks.
 */
#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 serving one archive: byte ranges are
// honoured (206) or, when told, ignored (200 with the whole body).
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/http/local_http_server.h"

namespace tilevane::testing {

class LocalRangeServer {
 public:
  explicit LocalRangeServer(std::vector<std::uint8_t> archive)
      : archive_(std::move(archive)), server_([this](const orvanta::testing::HttpRequest& request) {
          return answer(request);
        }) {}

  bool ignoreRanges = false;
  std::vector<std::optional<std::string>> ranges;  // the "range" header of each request

  qint64 bytesWritten() const { return server_.bytesWritten(); }
  std::string url(const std::string& path = "/a.pmtiles") const {
    return "http://127.0.0.1:" + std::to_string(server_.port()) + path;
  }

 private:
  QByteArray answer(const orvanta::testing::HttpRequest& request) {
    std::optional<std::string> range;
    if (request.hasHeader("range")) range = request.header("range").toStdString();
    ranges.push_back(range);
    QByteArray head;
    QByteArray body;
    if (range && !ignoreRanges) {
      const auto dash = range->find('-');
      // Skips the six characters of "bytes=". Both ends must be given, as in "bytes=0-99";
      // open-ended or suffix ranges are not parsed.
      const std::size_t first = std::stoull(range->substr(6, dash - 6));
      // HTTP range ends are inclusive, hence the + 1 in the length below: 0-99 gives 100 bytes. An
      // end past the archive is cut to its last byte.
      const std::size_t last = std::min<std::size_t>(std::stoull(range->substr(dash + 1)), archive_.size() - 1);
      body = QByteArray(reinterpret_cast<const char*>(archive_.data()) + first, qsizetype(last - first + 1));
      head = "HTTP/1.1 206 Partial Content\r\n";
    } else {
      body = QByteArray(reinterpret_cast<const char*>(archive_.data()), qsizetype(archive_.size()));
      head = "HTTP/1.1 200 OK\r\n";
    }
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    return head + body;
  }

  // Declared before the server, whose handler reads it, so it is built first and destroyed last.
  std::vector<std::uint8_t> archive_;
  orvanta::testing::LocalHttpServer server_;
};

}  // namespace tilevane::testing
