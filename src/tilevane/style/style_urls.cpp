/*
 * Rewrites the URLs found in styles as plain text, without loading anything. A typical path
 * expands a vendor URL, resolves it against its base and then replaces "{key}"; sprite file names
 * and asset keys have helpers of their own.
 */
#include "tilevane/style/style_urls.h"

#include <QUrl>

#include "tilevane/core/text_edits.h"

#ifndef TILEVANE_STYLE_VENDOR_HOST
// A build can define this beforehand to name a host. While the host is empty, expandMapboxUri
// returns its input unchanged.
#define TILEVANE_STYLE_VENDOR_HOST ""
#endif

namespace tilevane {

const std::string& styleVendorHost() {
  static const std::string host = TILEVANE_STYLE_VENDOR_HOST;
  return host;
}

std::string expandMapboxUri(const std::string& url, const std::string& host) {
  static const std::string scheme = "mapbox://";
  if (host.empty() || !startsWith(url, scheme.c_str())) return url;
  // The part after the scheme decides the path: "styles/a/b" becomes "/styles/v1/a/b" plus the
  // token query, and a rest without a known prefix is taken as a tile source under "/v4/". The
  // "{key}" added here is why substituteKey has to run afterwards.
  const std::string rest = url.substr(scheme.size());
  const std::string origin = "https://" + host;
  if (startsWith(rest, "styles/")) return origin + "/styles/v1/" + rest.substr(7) + "?access_token={key}";
  if (startsWith(rest, "sprites/")) return origin + "/styles/v1/" + rest.substr(8) + "/sprite?access_token={key}";
  if (startsWith(rest, "fonts/")) return origin + "/fonts/v1/" + rest.substr(6) + "?access_token={key}";
  return origin + "/v4/" + rest + ".json?secure&access_token={key}";
}

std::string substituteKey(const std::string& url) {
  std::string out = url;
  replaceAll(out, "{key}", "");
  return out;
}

std::string resolveStyleUrl(const std::string& url, const std::string& base) {
  if (startsWith(url, "http://") || startsWith(url, "https://") || startsWith(url, "asset://")) return url;
  // Such URLs get https whatever scheme the base has.
  if (startsWith(url, "//")) return "https:" + url;
  const QUrl baseUrl(QString::fromStdString(base), QUrl::StrictMode);
  if (!baseUrl.isValid()) return url;
  const QUrl relative(QString::fromStdString(url));
  return baseUrl.resolved(relative).toString(QUrl::FullyEncoded).toStdString();
}

std::string resolveStyleTemplate(const std::string& url, const std::string& base) {
  std::string out = resolveStyleUrl(url, base);
  // A fully encoded URL has its braces escaped, so "{z}" comes back as "%7Bz%7D" and has to be
  // restored to work as a placeholder.
  replaceAll(out, "%7B", "{");
  replaceAll(out, "%7D", "}");
  return out;
}

std::string spriteFileUrl(const std::string& base, const std::string& suffix, const std::string& extension) {
  const std::size_t query = base.find('?');
  if (query == std::string::npos) return base + suffix + extension;
  return base.substr(0, query) + suffix + extension + base.substr(query);
}

std::optional<std::string> assetKeyProblem(const std::string& key) {
  // Has to be the first test, as front() below needs at least one character.
  if (key.empty()) return "empty asset key";
  if (key.find('\\') != std::string::npos) return "asset key with a backslash";
  if (key.front() == '/') return "absolute asset path";
  // Refuses "C:map" and "c:map", while "1:map" passes this test.
  if (key.size() >= 2 && key[1] == ':' && ((key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= 'a' && key[0] <= 'z'))) {
    return "asset key with a drive letter";
  }
  // ".." anywhere, not only as a whole segment: no bundled name needs it.
  if (key.find("..") != std::string::npos) return "asset key leaving the bundle";
  return std::nullopt;
}

}  // namespace tilevane
