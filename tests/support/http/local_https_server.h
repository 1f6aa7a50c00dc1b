#pragma once
// LocalHttpServer's TLS twin: the same request parsing and responder, served
// over TLS on 127.0.0.1 with the test certificate of tests/fixtures/map
// (CN localhost, IP 127.0.0.1). Clients trust it through trustedSsl(), which
// holds that certificate as the only authority, so nothing else is trusted
// and no check is switched off.
#include <functional>
#include <memory>

#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

#include "support/http/local_http_server.h"

namespace orvanta::testing {

class LocalHttpsServer {
 public:
  using Responder = LocalHttpServer::Responder;

  explicit LocalHttpsServer(Responder respond) : respond_(std::move(respond)) {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(certificate());
    config.setPrivateKey(key());
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_.setSslConfiguration(config);
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, [this] {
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
  int requestCount() const { return requests_; }

  static QSslCertificate certificate() {
    QFile file(QStringLiteral(ORVANTA_FIXTURES_DIR "/map/test_server.crt"));
    file.open(QIODevice::ReadOnly);
    return QSslCertificate(file.readAll(), QSsl::Pem);
  }
  static QSslKey key() {
    QFile file(QStringLiteral(ORVANTA_FIXTURES_DIR "/map/test_server.key"));
    file.open(QIODevice::ReadOnly);
    return QSslKey(file.readAll(), QSsl::Ec, QSsl::Pem);
  }
  // A client configuration that trusts only the test certificate.
  static QSslConfiguration trustedSsl() {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setCaCertificates({certificate()});
    return config;
  }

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
      for (qsizetype i = 1; i < lines.size(); ++i) {
        const auto colon = lines[i].indexOf(':');
        if (colon < 0) continue;
        request.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
      }
      buffer.remove(0, headerEnd + 4);
      ++requests_;
      const QByteArray response = respond_(request);
      if (!response.isEmpty()) socket->write(response);
    }
  }

  Responder respond_;
  QSslServer server_;
  int requests_ = 0;
};

// "HTTP/1.1 <status> X" with the given headers and body (content-length set).
inline QByteArray httpResponse(int status, const QByteArray& body = {},
                               std::initializer_list<std::pair<QByteArray, QByteArray>> headers = {}) {
  QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + " X\r\n";
  for (const auto& [name, value] : headers) out += name + ": " + value + "\r\n";
  out += "content-length: " + QByteArray::number(body.size()) + "\r\n\r\n";
  out += body;
  return out;
}

}  // namespace orvanta::testing
