#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 that records the requests it gets and
// answers each with an empty 200 (or, when told, never answers).
#include <vector>

#include <nlohmann/json.hpp>

#include "support/event_loop.h"
#include "support/http/local_http_server.h"

namespace orvanta::testing {

struct ReceivedRequest : HttpRequest {
  nlohmann::ordered_json json() const { return nlohmann::ordered_json::parse(body.toStdString()); }
};

class LocalReceiver {
 public:
  explicit LocalReceiver(bool answer = true)
      : server_([this, answer](const HttpRequest& request) {
          requests_.push_back(ReceivedRequest{request});
          return answer ? QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n") : QByteArray();
        }) {}

  quint16 port() const { return server_.port(); }
  QString dsn(const QString& key = QStringLiteral("0123456789abcdef0123456789abcdef")) const {
    return QStringLiteral("http://%1@127.0.0.1:%2/7").arg(key).arg(port());
  }

  const std::vector<ReceivedRequest>& requests() const { return requests_; }

  // Request bodies whose "type" is the given one, in arrival order.
  std::vector<nlohmann::ordered_json> documents(const std::string& type) const {
    std::vector<nlohmann::ordered_json> out;
    for (const auto& r : requests_) {
      auto j = r.json();
      if (j.value("type", "") == type) out.push_back(j);
    }
    return out;
  }

 private:
  std::vector<ReceivedRequest> requests_;
  LocalHttpServer server_;
};

}  // namespace orvanta::testing
