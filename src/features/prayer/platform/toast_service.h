#pragma once
// The seam to the system's toast notifications, as the adhan screen uses
// them: registered once under the program's name, a two-line silent toast
// with a launch argument, and a callback when the user activates one.
//
// Toasts cannot be shown on this build's platforms, so the default service
// records what it is asked (RecordingToastService); tests read and steer it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QCoroTask>

#include "core/state/providers.h"

namespace orvanta {

struct ToastRegistration {
  std::string appName;
  std::string appUserModelId;
  std::string activatorGuid;
  friend bool operator==(const ToastRegistration&, const ToastRegistration&) = default;
};

struct ToastRequest {
  std::int64_t id = 0;
  std::string title;
  std::string body;
  std::string launchArgument;
  friend bool operator==(const ToastRequest&, const ToastRequest&) = default;
};

class ToastService {
 public:
  using Activated = std::function<void(const std::string& launchArgument)>;
  virtual ~ToastService() = default;
  // True when the system accepted the registration.
  virtual QCoro::Task<bool> initialize(ToastRegistration registration, Activated onActivated) = 0;
  // Shows a toast without sound (the adhan player sounds); failures throw.
  virtual QCoro::Task<void> show(ToastRequest request) = 0;
};

class RecordingToastService : public ToastService {
 public:
  std::vector<ToastRegistration> registrations;
  std::vector<ToastRequest> shown;
  bool refuseRegistration = false;

  QCoro::Task<bool> initialize(ToastRegistration registration, Activated onActivated) override;
  QCoro::Task<void> show(ToastRequest request) override;
  // As if the user clicked a toast.
  void activate(const std::string& launchArgument) const;

 private:
  Activated onActivated_;
};

extern const state::Provider<std::shared_ptr<ToastService>> toastServiceProvider;

}  // namespace orvanta
