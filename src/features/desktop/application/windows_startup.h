#pragma once

// The run-at-startup entry, owned by the native host and reached over the
// tray channel. The application keeps no copy of it.

#include <optional>

#include <QCoroTask>

#include "core/channels/codec/binary_messenger.h"

namespace orvanta::WindowsStartup {

// True or false when the host offers the feature; none when it does not, or
// when the call fails in any way (there is then nothing to show).
QCoro::Task<std::optional<bool>> enabled(channels::BinaryMessenger& messenger);

// True once the host changed the entry; false for its error reply
// ("startup_unavailable"), a missing handler or any other failure.
QCoro::Task<bool> setEnabled(channels::BinaryMessenger& messenger, bool enabled);

}  // namespace orvanta::WindowsStartup
