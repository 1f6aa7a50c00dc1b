#pragma once
// The answer to one request. Every status is an answer (a 404 or 500 is not
// an error); only failures to get an answer at all are HttpErrors.
#include <optional>
#include <vector>

#include <QByteArray>
#include <QUrl>

#include "core/net/http_request.h"

namespace orvanta::net {

struct HttpResponse {
  int status = 0;
  std::vector<HttpHeader> headers;  // names in lower case, in arrival order
  // Empty when the request streamed its body through onChunk.
  QByteArray body;
  std::optional<qint64> contentLength;
  // The address that answered (differs from the request's after a redirect).
  QUrl url;

  std::optional<QByteArray> header(QByteArrayView name) const { return findHeader(headers, name); }
  std::optional<QByteArray> etag() const { return header("etag"); }
  bool isSuccess() const { return status >= 200 && status < 300; }
  bool isNotModified() const { return status == 304; }
};

}  // namespace orvanta::net
