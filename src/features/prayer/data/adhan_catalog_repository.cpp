/*
 * Supplies the reciter list from the stored text or from the backend, passing both through the
 * same parse and merge. A refresh overwrites the stored text only after the answer has been
 * decoded, parsed and merged, so a bad answer cannot replace a good one. The request runs under
 * one time budget, with at most one retry.
 */
#include "features/prayer/data/adhan_catalog_repository.h"

#include <QStringDecoder>

#include "core/storage/key_value_store.h"
#include "features/prayer/data/timer_pause.h"

namespace orvanta {

AdhanCatalogRepository::AdhanCatalogRepository(std::shared_ptr<KeyValueStore> store,
                                               std::shared_ptr<net::HttpClient> client, net::BackendAddress backend,
                                               std::shared_ptr<Clock> clock, std::shared_ptr<TimerService> timers)
    : store_(std::move(store)),
      client_(std::move(client)),
      backend_(std::move(backend)),
      clock_(std::move(clock)),
      timers_(std::move(timers)) {}

std::vector<Muezzin> AdhanCatalogRepository::cached() const {
  const auto text = store_->getString(kStoreKey);
  if (!text) return AdhanCatalog::merge({});
  try {
    return AdhanCatalog::merge(AdhanCatalog::parse(*text));
  } catch (const std::exception&) {
    // Text that does not parse stays in the store until a successful refresh replaces it.
    return AdhanCatalog::merge({});
  }
}

QCoro::Task<std::vector<Muezzin>> AdhanCatalogRepository::refresh() {
  if (!backend_.isConfigured()) throw AdhanCatalogUnavailable();
  auto fetching = fetch(backend_.url(QString::fromLatin1(kPath)));
  const net::HttpResponse response = co_await std::move(fetching);
  if (response.status != 200) throw AdhanCatalogHttpError(response.status);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString decoded = utf8.decode(response.body);
  // The decoder does not throw on malformed bytes but puts replacement characters in their place,
  // so without this test damaged names could be parsed and stored.
  if (utf8.hasError()) throw AdhanCatalogFormatError("the catalogue is not UTF-8");
  const std::string text = decoded.toStdString();
  std::vector<Muezzin> merged = AdhanCatalog::merge(AdhanCatalog::parse(text));
  // A failed write is reported by the store; the fresh list is still shown.
  (void)store_->setString(kStoreKey, text);
  co_return merged;
}

QCoro::Task<net::HttpResponse> AdhanCatalogRepository::fetch(QUrl url) {
  using std::chrono::duration_cast;
  using std::chrono::milliseconds;
  const Instant started = clock_->now();
  // Captures `this`, as does `attempt`, so the repository must outlive a fetch in progress.
  const auto used = [this, started] { return duration_cast<milliseconds>(clock_->now() - started); };
  const auto attempt = [this, url](milliseconds limit) {
    return client_->send(net::HttpRequest::get(url).withHeader("Accept", "application/json").withDeadline(limit));
  };
  std::exception_ptr first;
  try {
    auto sending = attempt(kBudget);
    net::HttpResponse response = co_await std::move(sending);
    co_return response;
  } catch (const net::HttpError& e) {
    // Only a lost connection is worth a second try, and only while the
    // budget still holds the pause.
    if (e.kind() != net::HttpErrorKind::connection || used() + kRetryPause >= kBudget) throw;
    // C++ does not allow co_await inside a catch handler, so the error is kept and the pause
    // happens after the block.
    first = std::current_exception();
  }
  detail::TimerPause pause(timers_, kRetryPause);
  co_await std::move(pause);
  // The second try gets only what is left: a connection lost after 2000 ms plus the 400 ms pause
  // leaves a deadline of 12600 ms.
  const milliseconds remaining = kBudget - used();
  // The pause may run longer than asked and use up the budget; the caller then gets the original
  // connection error.
  if (remaining <= milliseconds::zero()) std::rethrow_exception(first);
  auto again = attempt(remaining);
  net::HttpResponse response = co_await std::move(again);
  co_return response;
}

}  // namespace orvanta
