#pragma once

// The reciter catalogue for the screens: the stored list at once, then one
// refresh from the backend (after the current work); screens may refresh
// again. The list is never emptied: at worst the three built-in reciters.

#include <memory>

#include <QCoroTask>

#include "core/state/notifier.h"
#include "core/time/timer_service.h"
#include "features/prayer/data/adhan_catalog_repository.h"
#include "features/prayer/domain/adhan_catalog.h"

namespace orvanta {

class AdhanCatalogController : public state::Notifier<AdhanCatalogState> {
 public:
  AdhanCatalogState build(state::Ref ref) override;

  // Does nothing while a refresh runs. A failure keeps the list and sets
  // `failed`: unreachable servers (or no backend address) only write a line
  // "adhan.catalog_unreachable: …" to the console; a bad status or document
  // is reported as "adhan.catalog_failed".
  QCoro::Task<void> refresh();

 private:
  TimerHandle firstRefresh_;
};

extern const state::Provider<std::shared_ptr<AdhanCatalogRepository>> adhanCatalogRepositoryProvider;
extern const state::NotifierProvider<AdhanCatalogController> adhanCatalogProvider;

}  // namespace orvanta
