#pragma once

#include <stdexcept>

namespace orvanta::state {

// Thrown by providers that have no default and must be overridden when the
// scope is built (for example the key-value store, opened before the UI).
class NotImplementedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

}  // namespace orvanta::state
