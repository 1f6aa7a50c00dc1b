#pragma once

#include <optional>

#include <QString>

#include "core/config/distribution_channel.h"
#include "core/state/state.h"

namespace orvanta {

struct StoreVersion {
  int major = 0;
  int minor = 0;
  int patch = 0;

  // "1.5.0"
  QString label() const;
  friend bool operator==(const StoreVersion&, const StoreVersion&) = default;
};

// `minor`: an update whose prompt is shown once per major.minor version.
enum class StoreUpdateKind { minor };

struct StoreUpdate {
  StoreVersion version;
  DistributionChannel channel = DistributionChannel::development;
  StoreUpdateKind kind = StoreUpdateKind::minor;

  // "storeUpdate.seen.<channel>.<major>.<minor>"
  QString minorSeenKey() const;
  friend bool operator==(const StoreUpdate&, const StoreUpdate&) = default;
};

// The update offered for a prompt, or none. This build never finds one: the
// opening check only reads the distribution channel.
class StoreUpdateController : public state::Notifier<std::optional<StoreUpdate>> {
 public:
  std::optional<StoreUpdate> build(state::Ref) override { return std::nullopt; }

  // Called on start and after a resume that follows a hide.
  void checkOpening();
  // Claims the offered `update` for a prompt: false when it is no longer the
  // offered one. Clears the offer; a taken minor update is remembered.
  bool take(const StoreUpdate& update, bool allowed);
  void dialogClosed(bool answer);

  bool dialogOpen() const { return dialogOpen_; }
  bool lastDialogAnswer() const { return lastAnswer_; }

  // Offers an update (the store checks of other builds; tests).
  void offer(StoreUpdate update) { setState(std::move(update)); }

 private:
  bool dialogOpen_ = false;
  bool lastAnswer_ = false;
};

inline const state::NotifierProvider<StoreUpdateController> storeUpdateProvider{"storeUpdateProvider"};

// Whether the drawer offers "Update app"; always false in this build.
extern const state::Provider<bool> storeUpdateAvailableProvider;

}  // namespace orvanta
