#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests of code that talks to a
// server: it reads each request (head, then a Content-Length body) and writes
// back what the test's responder answers.
#include <functional>
#include <map>
#include <memory>

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

namespace orvanta::testing {

struct HttpRequest {
  QByteArray method;
  QByteArray path;
  std::map<QByteArray, QByteArray> headers;  // names in lower case
  QByteArray body;

  QByteArray header(const QByteArray& name) const {
    const auto found = headers.find(name);
    return found == headers.end() ? QByteArray() : found->second;
  }
  bool hasHeader(const QByteArray& name) const { return headers.count(name) != 0; }
};

class LocalHttpServer {
 public:
  // The whole response to write, status line included; empty writes nothing.
  using Responder = std::function<QByteArray(const HttpRequest&)>;

  explicit LocalHttpServer(Responder respond) : respond_(std::move(respond)) {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
          buffer->append(socket->readAll());
          serve(socket, *buffer);
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
  }

  quint16 port() const { return server_.serverPort(); }
  // Bytes of all responses handed to the sockets so far.
  qint64 bytesWritten() const { return bytesWritten_; }

 private:
  void serve(QTcpSocket* socket, QByteArray& buffer) {
    for (;;) {
      const auto headerEnd = buffer.indexOf("\r\n\r\n");
      if (headerEnd < 0) return;
      HttpRequest request;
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
      const QByteArray response = respond_(request);
      if (!response.isEmpty()) bytesWritten_ += socket->write(response);
    }
  }

  Responder respond_;
  QTcpServer server_;
  qint64 bytesWritten_ = 0;
};

}  // namespace orvanta::testing
