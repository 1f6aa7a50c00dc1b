#include "core/app/lifecycle/app_lifecycle_notifier.h"

namespace orvanta {

// Stores the state before emitting, so slots calling state() see the new one.
void AppLifecycleNotifier::report(AppLifecycle state) {
  if (state == state_) return;
  state_ = state;
  emit changed(state);
}

}  // namespace orvanta
