#pragma once
// One HTTP request as the shared client sends it: method, address, headers,
// an optional body, and the limits that keep an outside server from holding
// the application hostage (a whole-request deadline, a body cap, optional
// head and idle time-outs). Build one with the named constructors and the
// with… helpers:
//
//   auto request = net::HttpRequest::get(backend.url("/api/v1/weather"))
//                      .withHeader("accept", "application/json")
//                      .withIfNoneMatch(storedEtag)          // conditional GET
//                      .withDeadline(std::chrono::seconds(15))
//                      .withMaxBodyBytes(2 << 20);
//   auto posted = net::HttpRequest::postJson(url, jsonText).withBearerToken(token);
//
// Redirects are followed only to the same scheme, host and port, and never for
// a request that carries an "authorization" header (so a token is never sent
// to an address the caller did not choose).
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QByteArrayView>
#include <QUrl>

namespace orvanta::net {

enum class HttpMethod { get, post };

struct HttpHeader {
  QByteArray name;
  QByteArray value;
  bool operator==(const HttpHeader&) const = default;
};

// Finds a header by name, ignoring ASCII case; the first one wins.
std::optional<QByteArray> findHeader(const std::vector<HttpHeader>& headers, QByteArrayView name);

// The head of a response as soon as it arrives (before the body).
struct HttpResponseHead {
  int status = 0;
  std::vector<HttpHeader> headers;  // names in lower case, in arrival order
  // The announced body length, when the server gave one.
  std::optional<qint64> contentLength;
};

// Cancels a request from outside (a screen closed, a download cancelled).
// Share one trigger between the caller and the request; abort() is safe to
// call at any time, also before the request is sent and after it ended.
class HttpAbortTrigger {
 public:
  void abort();
  bool isAborted() const { return aborted_; }

 private:
  friend class QtHttpClient;
  bool aborted_ = false;
  std::function<void()> onAbort_;
};

struct HttpRequest {
  using Duration = std::chrono::milliseconds;

  // A body larger than this fails the request unless the caller says
  // otherwise: answers of the backend are small JSON documents.
  static constexpr std::size_t kDefaultMaxBodyBytes = std::size_t{8} << 20;
  static constexpr Duration kDefaultDeadline = std::chrono::seconds(30);

  HttpMethod method = HttpMethod::get;
  QUrl url;
  std::vector<HttpHeader> headers;
  QByteArray body;
  // The whole request, body included, must end within this time; zero means
  // no overall deadline (long downloads use headDeadline and idleTimeout).
  Duration deadline = kDefaultDeadline;
  // The response head must arrive within this time.
  std::optional<Duration> headDeadline;
  // The body must not stall for longer than this between two chunks.
  std::optional<Duration> idleTimeout;
  // Counted on the bytes read (after any transfer decoding), so a server
  // cannot make us hold more than this whatever it announces.
  std::size_t maxBodyBytes = kDefaultMaxBodyBytes;
  // Same-origin redirects; ignored (never followed) when the request carries
  // an "authorization" header.
  bool followRedirects = true;
  // Called once with the head, before any chunk.
  std::function<void(const HttpResponseHead&)> onHead;
  // When set, the body is handed over chunk by chunk and the response's body
  // stays empty (downloads that go straight to a file).
  std::function<void(QByteArrayView)> onChunk;
  std::shared_ptr<HttpAbortTrigger> abortTrigger;

  static HttpRequest get(QUrl url);
  // A GET that asks only for a changed document: "if-none-match" carries the
  // stored entity tag when there is one; a 304 answer means "unchanged".
  static HttpRequest conditionalGet(QUrl url, const std::optional<QByteArray>& etag);
  static HttpRequest post(QUrl url, QByteArray body, QByteArray contentType);
  // POST of a JSON text with "content-type" and "accept" set to JSON.
  static HttpRequest postJson(QUrl url, QByteArray json);

  // Sets a header, replacing one of the same name (ignoring case).
  HttpRequest withHeader(QByteArrayView name, QByteArray value) const;
  HttpRequest withIfNoneMatch(const std::optional<QByteArray>& etag) const;
  HttpRequest withBearerToken(const QByteArray& token) const;
  HttpRequest withDeadline(Duration value) const;
  HttpRequest withMaxBodyBytes(std::size_t value) const;

  std::optional<QByteArray> header(QByteArrayView name) const { return findHeader(headers, name); }
  bool carriesCredentials() const { return header("authorization").has_value(); }
};

// A value for an application/x-www-form-urlencoded body or query: percent
// encoded, with spaces as "+".
QByteArray formEncoded(const QString& value);

}  // namespace orvanta::net
