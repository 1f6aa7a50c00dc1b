/*
 * Holds at most one offered store update as the controller's state and turns it into a prompt
 * exactly once. An offer set through offer() is claimed by take(), which clears it, and
 * dialogClosed() later records the answer.
 */
#include "features/navigation/application/store_update.h"

#include "core/config/store_update_channel_provider.h"
#include "core/storage/shared_preferences_provider.h"
#include "features/navigation/application/app_menu_platform.h"

namespace orvanta {

QString StoreVersion::label() const { return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch); }

QString StoreUpdate::minorSeenKey() const {
  // The patch number is left out, so 1.5.0 and 1.5.2 on one channel share the key that ends in
  // 1.5.
  return QStringLiteral("storeUpdate.seen.%1.%2.%3").arg(distributionChannelId(channel)).arg(version.major).arg(version.minor);
}

void StoreUpdateController::checkOpening() { (void)ref().read(storeUpdateChannelProvider); }

bool StoreUpdateController::take(const StoreUpdate& update, bool allowed) {
  // Compares the whole value, so a second call with the same update fails once the first has
  // cleared the offer.
  if (state() != std::optional<StoreUpdate>(update)) return false;
  dialogOpen_ = allowed;
  setState(std::nullopt);
  // A refused prompt also loses its offer, but is not stored as seen.
  if (allowed && update.kind == StoreUpdateKind::minor) {
    ref().read(sharedPreferencesProvider)->setBool(update.minorSeenKey().toStdString(), true);
  }
  return allowed;
}

void StoreUpdateController::dialogClosed(bool answer) {
  dialogOpen_ = false;
  lastAnswer_ = answer;
}

const state::Provider<bool> storeUpdateAvailableProvider{"storeUpdateAvailableProvider", [](state::Ref ref) {
                                                            return AppMenuPlatform::updateAvailable(
                                                                ref.read(storeUpdateChannelProvider));
                                                          }};

}  // namespace orvanta
