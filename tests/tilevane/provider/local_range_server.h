#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 serving one archive: byte ranges are
// honoured (206) or, when told, ignored (200 with the whole body).
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tilevane::testing {

class LocalRangeServer {
 public:
  explicit LocalRangeServer(std::vector<std::uint8_t> archive) : archive_(std::move(archive)) {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
          buffer->append(socket->readAll());
          answer(socket, *buffer);
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
  }

  bool ignoreRanges = false;
  std::vector<std::optional<std::string>> ranges;  // the "range" header of each request
  qint64 bytesWritten = 0;

  std::string url(const std::string& path = "/a.pmtiles") const {
    return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + path;
  }

 private:
  void answer(QTcpSocket* socket, QByteArray& buffer) {
    const auto headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) return;
    std::optional<std::string> range;
    for (const QByteArray& line : buffer.left(headerEnd).split('\n')) {
      const auto colon = line.indexOf(':');
      if (colon > 0 && line.left(colon).trimmed().toLower() == "range") {
        range = line.mid(colon + 1).trimmed().toStdString();
      }
    }
    buffer.remove(0, headerEnd + 4);
    ranges.push_back(range);
    QByteArray head;
    QByteArray body;
    if (range && !ignoreRanges) {
      const auto dash = range->find('-');
      const std::size_t first = std::stoull(range->substr(6, dash - 6));
      const std::size_t last = std::min<std::size_t>(std::stoull(range->substr(dash + 1)), archive_.size() - 1);
      body = QByteArray(reinterpret_cast<const char*>(archive_.data()) + first, qsizetype(last - first + 1));
      head = "HTTP/1.1 206 Partial Content\r\n";
    } else {
      body = QByteArray(reinterpret_cast<const char*>(archive_.data()), qsizetype(archive_.size()));
      head = "HTTP/1.1 200 OK\r\n";
    }
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    bytesWritten += socket->write(head + body);
  }

  std::vector<std::uint8_t> archive_;
  QTcpServer server_;
};

}  // namespace tilevane::testing
