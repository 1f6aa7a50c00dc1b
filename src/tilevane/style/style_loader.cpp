/*
 * Turns a URL into bytes or a JSON object. loadBytes picks the route by scheme: bundled assets are
 * read on the spot, the rest goes through fetch, and loadJson parses what loadBytes returns.
 * Failures surface as exceptions when the task is awaited, with URLs passed through redactKeys
 * before they enter a message.
 */
#include "tilevane/style/style_loader.h"

#include <QFile>
#include <nlohmann/json.hpp>

#include "tilevane/cache/redact_keys.h"
#include "tilevane/provider/pmtiles_provider.h"
#include "tilevane/style/style_urls.h"
#include "tilevane/core/text_edits.h"

namespace tilevane {

namespace {

StyleLoader::Bytes readAsset(const std::string& url, std::size_t maxBytes) {
  const std::string key = url.substr(8);
  if (auto problem = assetKeyProblem(key)) throw StyleReaderException(*problem + ": " + redactKeys(url));
  // Only the resources compiled into the program: never a file on disk.
  QFile file(QStringLiteral(":/") + QString::fromStdString(key));
  if (!file.open(QIODevice::ReadOnly)) throw StyleReaderException("no bundled asset " + redactKeys(url));
  // Checked before readAll, so an oversized asset is never copied into memory.
  if (file.size() > static_cast<qint64>(maxBytes)) {
    throw StyleReaderException("asset over " + std::to_string(maxBytes) +
                               " bytes: " + redactKeys(url));
  }
  const QByteArray bytes = file.readAll();
  return StyleLoader::Bytes(bytes.begin(), bytes.end());
}

}  // namespace

// The first matching handler wins, so the specific types must stay above std::exception; otherwise
// a StyleReaderException would lose the type name that toString() adds.
std::string describeStyleError(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const StyleReaderException& e) {
    return e.toString();
  } catch (const PmTilesException& e) {
    return e.toString();
  } catch (const RangeNotSupportedException& e) {
    return e.toString();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

QCoro::Task<StyleLoader::Bytes> StyleLoader::loadBytes(std::string url, std::size_t maxBytes) const {
  if (startsWith(url, "asset://")) co_return readAsset(url, maxBytes);
  QCoro::Task<Bytes> fetching = fetch(std::move(url), maxBytes);
  co_return co_await std::move(fetching);
}

QCoro::Task<nlohmann::ordered_json> StyleLoader::loadJson(std::string url) const {
  QCoro::Task<Bytes> loading = loadBytes(url);
  const Bytes bytes = co_await std::move(loading);
  nlohmann::ordered_json value = nlohmann::ordered_json::parse(bytes.begin(), bytes.end());
  // Valid JSON is not enough: "[]" parses but is refused here, so callers can look up members
  // directly.
  if (!value.is_object()) throw StyleReaderException("expected JSON object from " + redactKeys(url));
  co_return value;
}

QCoro::Task<StyleLoader::Bytes> StyleLoader::fetch(std::string url, std::size_t maxBytes) const {
  // Unexpanded vendor URLs (no vendor host is set) and other schemes are
  // refused before anything is sent.
  if (startsWith(url, "mapbox://")) throw StyleReaderException("no vendor host is set for " + redactKeys(url));
  if (!startsWith(url, "http://") && !startsWith(url, "https://")) {
    throw StyleReaderException("unsupported URL " + redactKeys(url));
  }
  QCoro::Task<HttpAnswer> request = client_.get(url, std::nullopt, maxBytes, headers_);
  HttpAnswer answer = co_await std::move(request);
  // Tested before truncation, so an error page that is also too long is reported by its status.
  // Other success codes, such as 204, are refused too.
  if (answer.status != 200) {
    throw StyleReaderException("HTTP " + std::to_string(answer.status) + " for " + redactKeys(url));
  }
  if (answer.truncated) {
    throw StyleReaderException("body over " + std::to_string(maxBytes) + " bytes for " + redactKeys(url));
  }
  co_return std::move(answer.body);
}

}  // namespace tilevane
