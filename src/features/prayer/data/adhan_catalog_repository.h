#pragma once

// The reciter catalogue from the backend, with the last good answer kept in
// the key-value store under "adhan.catalog" (backups copy it as it stands).
//
//   auto list = repository.cached();              // never fails
//   auto fresh = co_await repository.refresh();   // throws on any failure

#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

#include <QCoroTask>

#include "core/net/backend_address.h"
#include "core/net/http_client.h"
#include "core/time/clock.h"
#include "core/time/timer_service.h"
#include "features/prayer/domain/adhan_catalog.h"

namespace orvanta {

class KeyValueStore;

// The backend answered with another status than 200.
class AdhanCatalogHttpError : public std::runtime_error {
 public:
  explicit AdhanCatalogHttpError(int status) : std::runtime_error("HTTP " + std::to_string(status)), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

// No backend address is configured, so nothing is asked.
class AdhanCatalogUnavailable : public std::runtime_error {
 public:
  AdhanCatalogUnavailable() : std::runtime_error("no backend address") {}
};

class AdhanCatalogRepository {
 public:
  static constexpr const char* kStoreKey = "adhan.catalog";
  static constexpr const char* kPath = "/api/v1/adhan-audios";
  // One budget for the whole fetch, a retry included.
  static constexpr std::chrono::milliseconds kBudget{15000};
  static constexpr std::chrono::milliseconds kRetryPause{400};

  AdhanCatalogRepository(std::shared_ptr<KeyValueStore> store, std::shared_ptr<net::HttpClient> client,
                         net::BackendAddress backend, std::shared_ptr<Clock> clock,
                         std::shared_ptr<TimerService> timers);

  // The stored catalogue merged with the built-in reciters; the built-in
  // reciters alone when nothing (valid) is stored.
  std::vector<Muezzin> cached() const;

  // Fetches, validates and stores the catalogue and gives it merged. A bad
  // status throws AdhanCatalogHttpError, a bad document
  // AdhanCatalogFormatError (the stored text is then left as it was), no
  // answer net::HttpError, no backend AdhanCatalogUnavailable.
  QCoro::Task<std::vector<Muezzin>> refresh();

 private:
  QCoro::Task<net::HttpResponse> fetch(QUrl url);

  std::shared_ptr<KeyValueStore> store_;
  std::shared_ptr<net::HttpClient> client_;
  net::BackendAddress backend_;
  std::shared_ptr<Clock> clock_;
  std::shared_ptr<TimerService> timers_;
};

}  // namespace orvanta
