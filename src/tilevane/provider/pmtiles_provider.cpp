/*
 * Serves map tiles out of one remote archive by requesting just the byte ranges it needs. open()
 * fills header_ and root_, which every later step depends on. A load turns the tile key into a
 * tile id, walks from the root through leaf directories to an entry, and fetches that entry's
 * bytes. Requests pass through rangeFetch, which decides what the host's answer means;
 * fetchWithRetries adds the retries, and loadTile turns failures into a TileResponse. disposed_ is
 * checked again after suspensions, so late answers are dropped.
 */
#include "tilevane/provider/pmtiles_provider.h"

#include <qcoro/qcorotimer.h>

#include <limits>

#include "tilevane/cache/redact_keys.h"
#include "tilevane/core/gunzip.h"

namespace tilevane {

namespace {

// No bounds check here: offset + length must not exceed bytes.size(), which each caller
// establishes first.
std::vector<std::uint8_t> slice(const std::vector<std::uint8_t>& bytes, std::uint64_t offset, std::uint64_t length) {
  return std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                                   bytes.begin() + static_cast<std::ptrdiff_t>(offset + length));
}

// Offsets within the archive come from its own bytes: a sum that leaves the
// addressable range is damage, not a request to make.
std::uint64_t checkedSum(std::uint64_t a, std::uint64_t b, const char* what) {
  // The limit is the signed 64-bit maximum because slice() turns offsets into signed iterator
  // distances.
  constexpr std::uint64_t kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  // Testing a first keeps kMax - a from wrapping, and comparing b with that difference avoids
  // computing a sum that could overflow. With a equal to kMax, b = 0 passes and b = 1 throws.
  if (a > kMax || b > kMax - a) throw PmTilesException(std::string("malformed archive (") + what + " out of range)");
  return a + b;
}

}  // namespace

// The cache charges a leaf 48 per directory entry, so the budget of 2097152 corresponds to 43690
// entries over all cached leaves, next to the limit of 32 leaves.
PmTilesVectorTileProvider::PmTilesVectorTileProvider(Private, std::string url, RangeHttpClient& client,
                                                     Options options)
    : url_(std::move(url)),
      logger_(std::move(options.logger)),
      delay_(std::move(options.delay)),
      client_(client),
      leafCache_(kLeafCacheEntries, kLeafCacheBudget,
                 [](const DirectoryPtr& d) { return static_cast<std::int64_t>(48 * d->entries.size()); }) {
  if (!delay_) delay_ = [](std::chrono::milliseconds ms) -> QCoro::Task<void> { co_await QCoro::sleepFor(ms); };
}

void PmTilesVectorTileProvider::log(const std::string& message) const {
  if (logger_) logger_(message);
}

QCoro::Task<std::shared_ptr<PmTilesVectorTileProvider>> PmTilesVectorTileProvider::open(std::string url,
                                                                                         RangeHttpClient& client,
                                                                                         Options options) {
  // The overrides are copied out before options is moved into the constructor; they are applied
  // once the header is known.
  const auto minOverride = options.minzoom;
  const auto maxOverride = options.maxzoom;
  auto source = std::make_shared<PmTilesVectorTileProvider>(Private{}, std::move(url), client, std::move(options));
  // A short answer is accepted here because a whole archive may be smaller than the 16384 bytes
  // asked for.
  const Bytes first = co_await source->rangeFetch(0, kFirstFetchBytes, true);
  source->header_ = PmTilesHeader::parse(first);
  const PmTilesHeader& h = source->header_;
  h.checkCompression();
  // Checked before the range is fetched or sliced, so a damaged length cannot cause a large read.
  if (h.rootDirectoryLength > kPmTilesMaxDirectoryBytes) {
    throw PmTilesException("malformed header (root directory of " + std::to_string(h.rootDirectoryLength) +
                           " bytes)");
  }
  const std::uint64_t rootEnd = checkedSum(h.rootDirectoryOffset, h.rootDirectoryLength, "root directory");
  Bytes rootBytes;
  // A root at offset 127 with length 400 ends at 527, so the first 16384 bytes already hold it and
  // no second request is made. The test uses the size actually received, which may be smaller or
  // larger than the size requested.
  if (first.size() >= rootEnd) {
    rootBytes = slice(first, h.rootDirectoryOffset, h.rootDirectoryLength);
  } else {
    rootBytes = co_await source->rangeFetch(h.rootDirectoryOffset, h.rootDirectoryLength, false);
  }
  // header_ must be filled by now, since decodeDirectory reads the compression from it.
  source->root_ = source->decodeDirectory(rootBytes);
  source->minzoom_ = minOverride.value_or(h.minZoom);
  source->maxzoom_ = maxOverride.value_or(h.maxZoom);
  co_return source;
}

// Used for the root and for leaves. checkCompression() has already refused anything but none and
// gzip, so whatever is not gzip is decoded as it stands. Inflation is capped at
// kPmTilesMaxDirectoryBytes, and its errors are rethrown as PmTilesException so that callers see
// one type for damaged directories.
PmTilesVectorTileProvider::DirectoryPtr PmTilesVectorTileProvider::decodeDirectory(const Bytes& bytes) const {
  if (header_.internalCompression == static_cast<std::uint8_t>(PmTilesCompression::kGzip)) {
    try {
      const Bytes inflated = gunzip(bytes, kPmTilesMaxDirectoryBytes);
      return std::make_shared<const PmTilesDirectory>(PmTilesDirectory::decode(inflated));
    } catch (const GunzipError& e) {
      throw PmTilesException(std::string("malformed directory (") + e.what() + ")");
    }
  }
  return std::make_shared<const PmTilesDirectory>(PmTilesDirectory::decode(bytes));
}

// Returns exactly `length` bytes, with two exceptions: an empty 206 gives an empty result, and
// with tolerateShort the result may be shorter or, after the 416 fallback, longer. Only open()'s
// first fetch sets tolerateShort.
QCoro::Task<PmTilesVectorTileProvider::Bytes> PmTilesVectorTileProvider::rangeFetch(std::uint64_t offset,
                                                                                    std::uint64_t length,
                                                                                    bool tolerateShort) {
  // A zero length has no valid range header: end - 1 would fall before offset.
  if (length == 0) throw PmTilesException("malformed archive (empty range)");
  const std::uint64_t end = checkedSum(offset, length, "range");
  if (length > kMaxTileBytes) {
    throw PmTilesException("malformed archive (range of " + std::to_string(length) + " bytes)");
  }
  // The last position in a byte range is inclusive. Offset 20000 with length 500 gives end 20500
  // and "bytes=20000-20499".
  const std::string range = "bytes=" + std::to_string(offset) + "-" + std::to_string(end - 1);
  // A 206 brings `length` bytes; a host that ignores the range sends the file
  // from its start, of which only what the slice needs is read.
  const std::uint64_t limit = end <= kMaxUnrangedPrefix ? end : length;
  const HttpAnswer a = co_await client_.get(url_, range, static_cast<std::size_t>(limit));
  if (a.status == 206) {
    // An empty answer names no tile; a cut one is damage (the range runs past
    // the end of the file).
    if (a.body.empty()) co_return Bytes{};
    if (a.body.size() < length && !tolerateShort) {
      throw PmTilesException("range answer shorter than requested (" + std::to_string(a.body.size()) + " of " +
                             std::to_string(length) + " bytes)");
    }
    if (a.body.size() > length) co_return slice(a.body, 0, length);
    co_return a.body;
  }
  if (a.status == 200) {
    // The host sent the file from its start and it fits in the requested length, so the body is
    // taken as it is.
    if (tolerateShort && offset == 0 && a.body.size() <= length) co_return a.body;
    if (a.body.size() >= end) co_return slice(a.body, offset, length);
    // Past kMaxUnrangedPrefix only `length` bytes were read, which cannot reach a slice that
    // starts deeper in the file.
    if (a.truncated) {
      throw RangeNotSupportedException("host ignored the range request and the range lies too deep to read");
    }
    throw RangeNotSupportedException("host returned 200 with a short body for a range request");
  }
  // Some hosts refuse a range that runs past the end of a small file, so the archive is requested
  // again without one. If that answer is not 200, the error below reports the original 416.
  if (a.status == 416 && tolerateShort) {
    const HttpAnswer whole = co_await client_.get(url_, std::nullopt, static_cast<std::size_t>(kMaxUnrangedPrefix));
    if (whole.status == 200) {
      if (whole.truncated) throw RangeNotSupportedException("host refused the range and the archive is too large");
      co_return whole.body;
    }
  }
  throw HttpClientError("HTTP " + std::to_string(a.status) + " for range request: " + redactKeys(url_));
}

// Gives nullopt when the source is disposed or the token is cancelled before an attempt.
// Cancellation does not interrupt a request or a delay already under way. Only HttpClientError is
// retried; damage and unsupported ranges go straight to the caller.
QCoro::Task<std::optional<PmTilesVectorTileProvider::Bytes>> PmTilesVectorTileProvider::fetchWithRetries(
    std::uint64_t offset, std::uint64_t length, std::shared_ptr<CancellationToken> token) {
  auto self = shared_from_this();
  for (int attempt = 0; !disposed_; ++attempt) {
    if (token->isCancelled()) co_return std::nullopt;
    bool retry = false;
    try {
      Bytes bytes = co_await rangeFetch(offset, length, false);
      // A source disposed while the request ran drops the answer.
      if (disposed_) co_return std::nullopt;
      co_return bytes;
    } catch (const RangeNotSupportedException& e) {
      log(std::string("pmtiles range request rejected: ") + e.what());
      throw;
    } catch (const HttpClientError&) {
      // With retries_ at 2 there are three attempts, and the third failure is rethrown.
      if (attempt >= retries_) throw;
      retry = true;
    }
    // The wait sits outside the handler because C++ forbids co_await inside a catch block. The
    // delays double: 250 ms, then 500 ms.
    if (retry) co_await delay_(std::chrono::milliseconds(250 << attempt));
  }
  co_return std::nullopt;
}

QCoro::Task<TileResponse> PmTilesVectorTileProvider::load(TileKey key,
                                                          std::shared_ptr<CancellationToken> cancellation) {
  auto self = shared_from_this();
  // The 0..26 bounds are tested apart from minzoom_ and maxzoom_, which overrides can set to
  // anything. They keep the shift below valid and zxyToTileId from throwing.
  if (key.z() < minzoom_ || key.z() > maxzoom_ || key.z() < 0 || key.z() > kPmTilesMaxZoom) {
    co_return TileResponse::notFound();
  }
  // Columns and rows outside the zoom's range have no tile.
  const std::int64_t side = std::int64_t{1} << key.z();
  // At zoom 3 side is 8, so columns and rows run 0 to 7. Passing this test also makes the casts to
  // 32 bits lossless.
  if (key.x() < 0 || key.y() < 0 || key.x() >= side || key.y() >= side) co_return TileResponse::notFound();
  const std::uint64_t tileId =
      zxyToTileId(static_cast<int>(key.z()), static_cast<std::uint32_t>(key.x()), static_cast<std::uint32_t>(key.y()));
  auto flight = tileFlights_.run(
      tileId, [self, tileId](std::shared_ptr<JoinedCancellationToken> token) { return self->loadTile(tileId, token); },
      std::move(cancellation));
  co_return co_await flight;
}

QCoro::Task<TileResponse> PmTilesVectorTileProvider::loadTile(std::uint64_t tileId,
                                                              std::shared_ptr<JoinedCancellationToken> token) {
  auto self = shared_from_this();
  std::string failure;
  try {
    // A shared pointer, so the directory stays alive during the search even if the cache drops it.
    DirectoryPtr directory = root_;
    // The root and at most two levels of leaves are searched.
    for (int depth = 0; depth < 3; ++depth) {
      if (disposed_ || token->isCancelled()) co_return TileResponse::cancelled();
      const auto entry = directory->find(tileId);
      if (!entry) co_return TileResponse::notFound();
      if (!entry->isLeaf()) {
        // An empty range names no bytes: nothing to fetch.
        if (entry->length == 0) co_return TileResponse::notFound();
        // Entry offsets are relative to the tile data section, not to the file.
        const std::uint64_t offset = checkedSum(header_.tileDataOffset, entry->offset, "tile offset");
        auto bytes = co_await fetchWithRetries(offset, entry->length, token);
        if (!bytes) co_return TileResponse::cancelled();
        if (bytes->empty()) co_return TileResponse::notFound();
        co_return TileResponse::data(std::move(*bytes));
      }
      directory = co_await leafDirectory(*entry);
      if (disposed_ || token->isCancelled()) co_return TileResponse::cancelled();
    }
    co_return TileResponse::notFound();
  } catch (const std::exception& e) {
    failure = e.what();
  }
  // A failure that arrives after disposal or cancellation counts as cancelled and is not logged.
  if (disposed_ || token->isCancelled()) co_return TileResponse::cancelled();
  log("pmtiles tile " + std::to_string(tileId) + " failed: " + failure);
  co_return TileResponse::error();
}

QCoro::Task<PmTilesVectorTileProvider::DirectoryPtr> PmTilesVectorTileProvider::leafDirectory(PmTilesEntry entry) {
  // The key is the offset within the leaf section, the same one fetchLeaf stores under.
  if (auto cached = leafCache_.get(entry.offset)) co_return *cached;
  auto self = shared_from_this();
  auto flight = leafFlights_.run(
      entry.offset, [self, entry](std::shared_ptr<JoinedCancellationToken>) { return self->fetchLeaf(entry); },
      CancellationToken::none());
  co_return co_await flight;
}

QCoro::Task<PmTilesVectorTileProvider::DirectoryPtr> PmTilesVectorTileProvider::fetchLeaf(PmTilesEntry entry) {
  auto self = shared_from_this();
  if (entry.length > kPmTilesMaxDirectoryBytes) {
    throw PmTilesException("malformed directory (leaf of " + std::to_string(entry.length) + " bytes)");
  }
  if (entry.length == 0) throw PmTilesException("malformed directory (empty leaf)");
  const std::uint64_t offset = checkedSum(header_.leafDirectoriesOffset, entry.offset, "leaf offset");
  // A leaf outlives the tile that asked for it: its fetch is never cancelled.
  auto bytes = co_await fetchWithRetries(offset, entry.length, CancellationToken::none());
  // Disposal during the fetch ends up here; loadTile then sees disposed_ and answers cancelled.
  if (!bytes) throw PmTilesException("leaf directory fetch cancelled");
  DirectoryPtr directory = decodeDirectory(*bytes);
  // Stored only after decoding succeeded, so a damaged leaf is never cached and a later tile
  // fetches it anew.
  leafCache_.put(entry.offset, directory);
  co_return directory;
}

void PmTilesVectorTileProvider::dispose() {
  if (disposed_) return;
  // Set before the flights are cleared, so a coroutine that resumes from then on sees it.
  disposed_ = true;
  tileFlights_.clear();
  leafFlights_.clear();
}

}  // namespace tilevane
