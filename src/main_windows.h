#pragma once

#include "core/channels/codec/binary_messenger.h"

namespace orvanta {

// Entry point of the application library. The engine (the host program) has
// created the application object, an EngineApplication, and hands over the
// messenger of the channels it serves. Starts the application and runs the
// event loop; returns the exit code (1 when start-up failed).
int runApplication(channels::BinaryMessenger& messenger);

}  // namespace orvanta
