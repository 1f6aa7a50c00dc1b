/*
 * Keeps each toast registration and request in lists instead of showing anything, and passes a
 * simulated click to the callback that the last accepted registration left.
 */
#include "features/prayer/platform/toast_service.h"

namespace orvanta {

const state::Provider<std::shared_ptr<ToastService>> toastServiceProvider{
    "toastServiceProvider", [](state::Ref) -> std::shared_ptr<ToastService> {
      return std::make_shared<RecordingToastService>();
    }};

QCoro::Task<bool> RecordingToastService::initialize(ToastRegistration registration, Activated onActivated) {
  registrations.push_back(std::move(registration));
  // A refused registration stays recorded, but its callback is not taken and an earlier one
  // remains.
  if (refuseRegistration) co_return false;
  onActivated_ = std::move(onActivated);
  co_return true;
}

QCoro::Task<void> RecordingToastService::show(ToastRequest request) {
  shown.push_back(std::move(request));
  co_return;
}

void RecordingToastService::activate(const std::string& launchArgument) const {
  if (onActivated_) onActivated_(launchArgument);
}

}  // namespace orvanta
