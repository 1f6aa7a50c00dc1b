#pragma once

// Where downloaded adhan recordings live: one "<id>.mp3" per reciter in
// "<support dir>/adhan". Reciter ids that are not plain names (see
// isValidReciterId) never become paths: pathOf gives nothing, download fails
// before any network access and remove does nothing.
//
//   co_await store->download(muezzin, [](double f) { … });   // 0.0 .. 1.0
//   auto path = co_await store->pathOf("serav-tulin");

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include <QCoroTask>

#include "features/prayer/domain/muezzin.h"

namespace orvanta {

// Why a download failed, beyond the HTTP client's own errors (which reach
// the caller as they are).
class AdhanDownloadError : public std::runtime_error {
 public:
  enum class Kind {
    usage,        // no audio address, a bad reciter id, a refused address or digest
    unsupported,  // this platform keeps no recordings
    httpStatus,   // the server answered with another status than 200
    incomplete,   // an empty body or one shorter than announced (retried once)
    digest,       // "SHA-256 mismatch"
    tooLarge,     // over the size cap
    file,         // the folder or file could not be written
  };
  AdhanDownloadError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

class AdhanDownloadStore {
 public:
  using Progress = std::function<void(double fraction)>;
  virtual ~AdhanDownloadStore() = default;

  virtual QCoro::Task<std::set<std::string>> downloaded() = 0;
  virtual QCoro::Task<std::optional<std::string>> pathOf(std::string id) = 0;
  virtual QCoro::Task<void> download(Muezzin muezzin, Progress progress) = 0;
  virtual QCoro::Task<void> remove(std::string id) = 0;
  // Whether download() would go to the network for this entry at all: false
  // when it would be refused before that (no usable address, no valid
  // digest, not a plain id), so the picker shows the entry as unavailable
  // instead of a download that always fails.
  virtual bool accepts(const Muezzin& muezzin) const = 0;
};

// The store of a platform without native playback: nothing is kept.
class NoAdhanDownloadStore final : public AdhanDownloadStore {
 public:
  QCoro::Task<std::set<std::string>> downloaded() override;
  QCoro::Task<std::optional<std::string>> pathOf(std::string id) override;
  QCoro::Task<void> download(Muezzin muezzin, Progress progress) override;
  QCoro::Task<void> remove(std::string id) override;
  bool accepts(const Muezzin&) const override { return false; }
};

}  // namespace orvanta
