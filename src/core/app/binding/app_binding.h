#pragma once

#include "core/app/binding/first_frame_signal.h"
#include "core/channels/codec/binary_messenger.h"

namespace orvanta {

// What the engine gives the application library for one run: the messenger
// of the named channels shared with the native host, and the first-frame
// signal of the window. Exactly one exists while the application runs.
class AppBinding {
 public:
  explicit AppBinding(channels::BinaryMessenger& messenger);
  ~AppBinding();

  AppBinding(const AppBinding&) = delete;
  AppBinding& operator=(const AppBinding&) = delete;

  // The binding of this run; throws std::logic_error when none exists.
  static AppBinding& instance();
  static bool exists();

  channels::BinaryMessenger& messenger() { return messenger_; }
  FirstFrameSignal& firstFrame() { return firstFrame_; }

 private:
  channels::BinaryMessenger& messenger_;
  FirstFrameSignal firstFrame_;
};

}  // namespace orvanta
