#pragma once

#include "core/channels/codec/binary_messenger.h"
#include "core/state/not_implemented_error.h"
#include "core/state/providers.h"

namespace orvanta {

// The messenger that reaches the native host, given to the scope at start-up
// (tests give their own); it outlives the scope. Features open their method
// channels over it.
inline const state::Provider<channels::BinaryMessenger*> hostMessengerProvider{
    "hostMessengerProvider", [](state::Ref) -> channels::BinaryMessenger* {
      throw state::NotImplementedError("hostMessengerProvider must be overridden in main().");
    }};

}  // namespace orvanta
