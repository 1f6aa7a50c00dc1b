/*
 * Fetches recordings over HTTP into one folder and lists, finds and deletes them there. A download
 * first passes the refusal check, then makes one or two attempts that write a part file beside the
 * target, and ends with a rename onto the final name. The callbacks of a request write the chunks
 * and note in a shared state what went wrong; once the request is over, that state decides which
 * error is thrown. The kind of that error in turn decides whether a second attempt follows.
 */
#include "features/prayer/data/file_adhan_download_store.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "features/prayer/data/sha256_digest.h"
#include "features/prayer/data/timer_pause.h"

namespace orvanta {
namespace {

using Kind = AdhanDownloadError::Kind;

constexpr const char* kFolderName = "adhan";
constexpr const char* kExtension = ".mp3";
constexpr const char* kPartSuffix = ".part";

// Sorts a stored failure by rethrowing it and catching it by type. A lost connection, a time-out
// or a short body may pass on a second try; a wrong digest, a status such as 404 or a failed write
// ends the download at once.
bool retriable(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const net::HttpError& e) {
    return e.kind() == net::HttpErrorKind::connection || e.kind() == net::HttpErrorKind::timedOut;
  } catch (const AdhanDownloadError& e) {
    return e.kind() == Kind::incomplete;
  } catch (...) {
    return false;
  }
}

void removeIfThere(const QString& path) {
  // A dangling link exists too: it is what a rename would have moved.
  if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) QFile::remove(path);
}

// The SHA-256 of what the file holds on disk, as lower-case hexadecimal;
// nothing when it cannot be read to its end or holds more than `limit` bytes
// (a device behind the name never ends).
std::optional<std::string> digestOnDisk(const QString& path, std::int64_t limit) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  Sha256Digest digest;
  QByteArray chunk(64 * 1024, Qt::Uninitialized);
  std::int64_t total = 0;
  while (true) {
    const qint64 n = file.read(chunk.data(), chunk.size());
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    total += n;
    // The caller passes the number of bytes it received, so a longer file counts as unreadable:
    // with a limit of 1000, a total of 1001 gives nothing. A shorter file passes here and fails
    // the digest comparison instead.
    if (total > limit) return std::nullopt;
    digest.add(std::string_view(chunk.constData(), std::size_t(n)));
  }
  return digest.hexDigest();
}

}  // namespace

FileAdhanDownloadStore::FileAdhanDownloadStore(std::shared_ptr<net::HttpClient> client, QString supportDir,
                                               std::shared_ptr<TimerService> timers, Policy policy)
    : client_(std::move(client)), supportDir_(std::move(supportDir)), timers_(std::move(timers)), policy_(policy) {}

QString FileAdhanDownloadStore::folder() const { return QDir(supportDir_).filePath(kFolderName); }

QString FileAdhanDownloadStore::ensureFolder() const {
  const QString path = folder();
  if (!QDir().mkpath(path)) {
    throw AdhanDownloadError(Kind::file, "the adhan folder could not be created: " + path.toStdString());
  }
  return path;
}

QCoro::Task<std::set<std::string>> FileAdhanDownloadStore::downloaded() {
  const QDir dir(ensureFolder());
  std::set<std::string> ids;
  for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
    const QString name = entry.fileName();
    // Exact and case-sensitive: "x.mp3.part" and "x.MP3" are not recordings.
    if (!name.endsWith(QLatin1String(kExtension), Qt::CaseSensitive)) continue;
    // Cuts the four characters of the extension: "serav-tulin.mp3" gives "serav-tulin". Ids that
    // pathOf would turn down are not listed.
    const std::string id = name.chopped(int(std::strlen(kExtension))).toStdString();
    if (isValidReciterId(id)) ids.insert(id);
  }
  co_return ids;
}

QCoro::Task<std::optional<std::string>> FileAdhanDownloadStore::pathOf(std::string id) {
  if (!isValidReciterId(id)) co_return std::nullopt;
  const QString path = QDir(ensureFolder()).filePath(QString::fromStdString(id) + kExtension);
  if (!QFileInfo(path).isFile()) co_return std::nullopt;
  co_return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdString();
}

QCoro::Task<void> FileAdhanDownloadStore::remove(std::string id) {
  if (!isValidReciterId(id)) co_return;
  const QString path = QDir(ensureFolder()).filePath(QString::fromStdString(id) + kExtension);
  // A recording that is not there counts as removed; only a failed deletion of an existing file
  // throws.
  if (QFileInfo(path).isFile() && !QFile::remove(path)) {
    throw AdhanDownloadError(Kind::file, "the recording could not be deleted: " + path.toStdString());
  }
}

std::optional<AdhanDownloadError> FileAdhanDownloadStore::refusal(const Muezzin& muezzin, Policy policy) {
  if (!isValidReciterId(muezzin.id)) return AdhanDownloadError(Kind::usage, "not a plain reciter id");
  if (!muezzin.audioUrl) return AdhanDownloadError(Kind::usage, "no audio url for " + muezzin.id);
  const QUrl url(QString::fromStdString(*muezzin.audioUrl), QUrl::StrictMode);
  const bool https = url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
  const bool loopback = policy.allowLoopbackHttp && url.isValid() && url.scheme() == QLatin1String("http") &&
                        url.host() == QLatin1String("127.0.0.1");
  if (!https && !loopback) return AdhanDownloadError(Kind::usage, "adhan downloads must use https");
  // The digest is later compared as text with lower-case output, so upper-case hexadecimal is
  // refused here instead of failing after a whole transfer.
  if (!Sha256Digest::isLowerHex(muezzin.sha256)) {
    return AdhanDownloadError(Kind::usage, "no valid sha256 for " + muezzin.id);
  }
  return std::nullopt;
}

QCoro::Task<void> FileAdhanDownloadStore::download(Muezzin muezzin, Progress progress) {
  // Everything that decides whether to go to the network at all comes first.
  if (auto refused = refusal(muezzin, policy_)) throw *refused;
  const QUrl url(QString::fromStdString(*muezzin.audioUrl), QUrl::StrictMode);
  const QString target = QDir(ensureFolder()).filePath(QString::fromStdString(muezzin.id) + kExtension);
  const QString part = target + kPartSuffix;
  const auto report = [&progress](double f) {
    if (progress) progress(f);
  };

  auto self = this;  // the store lives as long as its provider; callers keep it
  std::exception_ptr failure;
  try {
    // C++ allows no co_await inside a catch handler, so the first failure is carried out of it
    // before the pause and the second attempt.
    std::exception_ptr first;
    try {
      auto attempt = self->downloadOnce(muezzin, url, part, progress);
      co_await std::move(attempt);
    } catch (...) {
      first = std::current_exception();
    }
    if (first) {
      if (!retriable(first)) std::rethrow_exception(first);
      // The second attempt truncates the part file, so the progress goes back to zero with it. If
      // it fails too, its own error reaches the outer handler and no third attempt follows.
      report(0.0);
      detail::TimerPause pause(timers_, kRetryPause);
      co_await std::move(pause);
      auto again = self->downloadOnce(muezzin, url, part, progress);
      co_await std::move(again);
    }
    // Replaces the old file in one step where the file system can.
    std::error_code renameError;
    std::filesystem::rename(std::filesystem::path(part.toStdWString()), std::filesystem::path(target.toStdWString()),
                            renameError);
    if (renameError) {
      throw AdhanDownloadError(Kind::file, "the recording could not be put in place: " + renameError.message());
    }
  } catch (...) {
    failure = std::current_exception();
  }
  removeIfThere(part);
  if (failure) std::rethrow_exception(failure);
  // Attempts report only fractions below 1, so 1.0 tells the caller that the recording has its
  // final name.
  report(1.0);
}

// The reference to the entry must stay valid across the await: download keeps the object in its
// coroutine frame and waits for the attempt. File, state and abort trigger are shared pointers
// because the request's callbacks hold them too.
QCoro::Task<void> FileAdhanDownloadStore::downloadOnce(const Muezzin& muezzin, QUrl url, QString partPath,
                                                       Progress progress) {
  auto file = std::make_shared<QFile>(partPath);
  if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    throw AdhanDownloadError(Kind::file, "the download file could not be opened: " + partPath.toStdString());
  }
  struct Attempt {
    int status = 0;
    std::optional<qint64> contentLength;
    std::int64_t expected = 0;
    std::int64_t received = 0;
    bool tooLarge = false;
    bool writeFailed = false;
  };
  auto state = std::make_shared<Attempt>();
  auto abort = std::make_shared<net::HttpAbortTrigger>();
  const std::int64_t catalogueSize = muezzin.sizeBytes;

  // Without a content encoding, the bytes counted in onChunk can be compared with the announced
  // length and are those the catalogue's digest covers.
  net::HttpRequest request = net::HttpRequest::get(url).withHeader("Accept-Encoding", "identity");
  request.deadline = net::HttpRequest::Duration::zero();
  request.headDeadline = kHeadTimeout;
  request.idleTimeout = kIdleTimeout;
  request.maxBodyBytes = std::size_t(kMaxBytes);
  request.abortTrigger = abort;
  request.onHead = [state, abort, catalogueSize](const net::HttpResponseHead& head) {
    state->status = head.status;
    state->contentLength = head.contentLength;
    if (head.status != 200) return abort->abort();  // the body of an error is not wanted
    if (head.contentLength && *head.contentLength > kMaxBytes) {
      state->tooLarge = true;
      return abort->abort();
    }
    // An announced length wins over the catalogue's size. This value only drives the progress;
    // whether the body is complete is judged by the announced length alone.
    state->expected = head.contentLength ? *head.contentLength : catalogueSize;
  };
  request.onChunk = [state, abort, file, progress](QByteArrayView chunk) {
    if (state->status != 200 || state->tooLarge || state->writeFailed) return;
    // Checked before the write, so the cap also holds for a body without an announced length;
    // exactly 33554432 bytes are still accepted.
    if (state->received + chunk.size() > kMaxBytes) {
      state->tooLarge = true;
      return abort->abort();
    }
    if (file->write(chunk.data(), chunk.size()) != chunk.size()) {
      state->writeFailed = true;
      return abort->abort();
    }
    state->received += chunk.size();
    // With 4000000 bytes expected and 1000000 received this reports 0.25. Reaching the expected
    // size reports nothing, because the file still has to be verified and renamed; without a known
    // size there are no fractions.
    if (progress && state->expected > 0 && state->received < state->expected) {
      progress(double(state->received) / double(state->expected));
    }
  };

  std::exception_ptr sendFailure;
  try {
    auto client = client_;
    auto sending = client->send(std::move(request));
    const net::HttpResponse response = co_await std::move(sending);
    if (!state->status) state->status = response.status;
    if (!state->contentLength) state->contentLength = response.contentLength;
  } catch (const net::HttpError& e) {
    // Our own aborts explain themselves below. A connection that closes
    // before the announced length is a short body, as when it ends cleanly.
    const bool cutShort = e.kind() == net::HttpErrorKind::connection && state->status == 200 &&
                          state->contentLength && state->received < *state->contentLength;
    // With 1000 bytes announced and 600 received, a lost connection leaves sendFailure empty and
    // ends below as an incomplete download.
    if (e.kind() == net::HttpErrorKind::bodyTooLarge) {
      state->tooLarge = true;
    } else if (e.kind() != net::HttpErrorKind::aborted && !cutShort) {
      sendFailure = std::current_exception();
    }
  }
  // Buffered bytes reach the disk only here: a full disk or a failing device
  // shows up in the flush or the close, never in the writes before them.
  const bool flushed = file->flush();
  file->close();
  const bool written = flushed && file->error() == QFileDevice::NoError && !state->writeFailed;
  // The order of these checks matters: an abort leaves a short body behind, so a bad status, an
  // oversized body and a failed write must be thrown before the length is judged. A status of 0
  // means that none was recorded and is not reported as an HTTP status.
  if (state->status != 0 && state->status != 200) {
    throw AdhanDownloadError(Kind::httpStatus, "HTTP " + std::to_string(state->status));
  }
  if (state->tooLarge) throw AdhanDownloadError(Kind::tooLarge, "the recording is larger than 32 MiB");
  if (!written) throw AdhanDownloadError(Kind::file, "the download could not be written");
  if (sendFailure) std::rethrow_exception(sendFailure);
  // Without an announced length only an empty body is noticed here; a truncated one fails the
  // digest comparison.
  if (state->received == 0 || (state->contentLength && state->received != *state->contentLength)) {
    throw AdhanDownloadError(Kind::incomplete, "Incomplete adhan download");
  }
  // What is checked is what will be played: the file as it lies on disk.
  const auto digest = digestOnDisk(partPath, state->received);
  if (!digest) throw AdhanDownloadError(Kind::file, "the download could not be read back");
  if (*digest != muezzin.sha256) throw AdhanDownloadError(Kind::digest, "SHA-256 mismatch");
}

}  // namespace orvanta
