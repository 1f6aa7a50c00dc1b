#pragma once

#include <functional>

#include "core/channels/codec/standard_codec.h"
#include "runner/core/adhan/adhan_player.h"

namespace orvanta::runner {

// Answers one call of the adhan channel: reads its arguments, drives the
// player and gives the reply. `raiseWindow` brings the main window to the
// front; it runs for "showAdhanWindow" only while an adhan is active.
channels::MethodReply handleAdhanCall(const channels::MethodCall& call, AdhanPlayer& player,
                                      const std::function<void()>& raiseWindow);

}  // namespace orvanta::runner
