#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 that records the requests it gets and
// answers each with an empty 200 (or, when told, never answers).
#include <map>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <nlohmann/json.hpp>

namespace orvanta::testing {

struct ReceivedRequest {
  QByteArray method;
  QByteArray path;
  std::map<QByteArray, QByteArray> headers;  // names in lower case
  QByteArray body;

  nlohmann::ordered_json json() const { return nlohmann::ordered_json::parse(body.toStdString()); }
};

class LocalReceiver {
 public:
  explicit LocalReceiver(bool answer = true) : answer_(answer) {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
          buffer->append(socket->readAll());
          parse(socket, *buffer);
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
  }

  quint16 port() const { return server_.serverPort(); }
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
  void parse(QTcpSocket* socket, QByteArray& buffer) {
    for (;;) {
      const auto headerEnd = buffer.indexOf("\r\n\r\n");
      if (headerEnd < 0) return;
      ReceivedRequest request;
      const auto lines = buffer.left(headerEnd).split('\n');
      const auto first = lines.value(0).trimmed().split(' ');
      request.method = first.value(0);
      request.path = first.value(1);
      qsizetype length = 0;
      for (qsizetype i = 1; i < lines.size(); ++i) {
        const auto colon = lines[i].indexOf(':');
        if (colon < 0) continue;
        const QByteArray name = lines[i].left(colon).trimmed().toLower();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        request.headers[name] = value;
        if (name == "content-length") length = value.toLongLong();
      }
      if (buffer.size() < headerEnd + 4 + length) return;
      request.body = buffer.mid(headerEnd + 4, length);
      buffer.remove(0, headerEnd + 4 + length);
      requests_.push_back(request);
      if (answer_) socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    }
  }

  bool answer_;
  QTcpServer server_;
  std::vector<ReceivedRequest> requests_;
};

// Runs the event loop until `done` holds or five seconds have passed.
template <typename Predicate>
bool processEventsUntil(Predicate done, int milliseconds = 5000) {
  QDeadlineTimer deadline(milliseconds);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

}  // namespace orvanta::testing
