/*
 * Builds requests by value: the named constructors fill in a fresh request, and each with… helper
 * returns a changed copy, leaving the original usable as a template. Header changes go through
 * withHeader(), which keeps one entry per name, and findHeader() uses the same case-insensitive
 * comparison. The abort trigger is the exception to copying, since copies of a request share the
 * one they point to.
 */
#include "core/net/http_request.h"

#include <algorithm>

namespace orvanta::net {

namespace {

// Header names are case-insensitive in HTTP, so lookup and replacement both have to compare this
// way.
bool sameName(QByteArrayView a, QByteArrayView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

std::optional<QByteArray> findHeader(const std::vector<HttpHeader>& headers, QByteArrayView name) {
  for (const auto& header : headers) {
    if (sameName(header.name, name)) return header.value;
  }
  return std::nullopt;
}

// Before a callback is set, only the flag changes, and isAborted() is then what tells of the
// abort.
void HttpAbortTrigger::abort() {
  if (aborted_) return;
  // Set before the callback runs, so a callback that calls abort() again returns at once.
  aborted_ = true;
  // The callback is moved into a local first, so it runs at most once, can touch the member while
  // running, and frees what it captured when this statement ends.
  if (auto onAbort = std::move(onAbort_)) onAbort();
}

HttpRequest HttpRequest::get(QUrl url) {
  HttpRequest request;
  request.url = std::move(url);
  return request;
}

// Without a stored tag, or with an empty one, this is the same as a plain get().
HttpRequest HttpRequest::conditionalGet(QUrl url, const std::optional<QByteArray>& etag) {
  return get(std::move(url)).withIfNoneMatch(etag);
}

HttpRequest HttpRequest::post(QUrl url, QByteArray body, QByteArray contentType) {
  HttpRequest request;
  request.method = HttpMethod::post;
  request.url = std::move(url);
  request.body = std::move(body);
  return request.withHeader("content-type", std::move(contentType));
}

HttpRequest HttpRequest::postJson(QUrl url, QByteArray json) {
  // The accept header can still be changed afterwards, because withHeader() replaces it.
  return post(std::move(url), std::move(json), "application/json").withHeader("accept", "application/json");
}

HttpRequest HttpRequest::withHeader(QByteArrayView name, QByteArray value) const {
  HttpRequest copy = *this;
  // Removes every entry of that name, so even a list filled by hand with duplicates ends up with
  // one. The new entry goes to the end, which means replacing a header also changes its position.
  std::erase_if(copy.headers, [&](const HttpHeader& h) { return sameName(h.name, name); });
  copy.headers.push_back({name.toByteArray(), std::move(value)});
  return copy;
}

HttpRequest HttpRequest::withIfNoneMatch(const std::optional<QByteArray>& etag) const {
  // An empty tag counts as none, so no blank condition is sent. The request is returned as it was,
  // including an "if-none-match" header it may already have.
  if (!etag || etag->isEmpty()) return *this;
  return withHeader("if-none-match", *etag);
}

// Setting this header makes carriesCredentials() true. A second call replaces the earlier token.
HttpRequest HttpRequest::withBearerToken(const QByteArray& token) const {
  return withHeader("authorization", "Bearer " + token);
}

HttpRequest HttpRequest::withDeadline(Duration value) const {
  HttpRequest copy = *this;
  copy.deadline = value;
  return copy;
}

HttpRequest HttpRequest::withMaxBodyBytes(std::size_t value) const {
  HttpRequest copy = *this;
  copy.maxBodyBytes = value;
  return copy;
}

QByteArray formEncoded(const QString& value) {
  QByteArray encoded = QUrl::toPercentEncoding(value);
  // Runs after the encoding, when "%20" can only stand for a space: a plus in the input is already
  // "%2B" and a percent sign "%25". So "a b+c" becomes "a%20b%2Bc" and then "a+b%2Bc". Replacing
  // spaces first would get the new plus signs encoded as well.
  encoded.replace("%20", "+");
  return encoded;
}

}  // namespace orvanta::net
