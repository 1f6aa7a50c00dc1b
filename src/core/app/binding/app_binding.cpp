/*
 * Keeps one static pointer to the live binding: the constructor sets it, the destructor clears it,
 * and instance() throws instead of dereferencing null.
 */
#include "core/app/binding/app_binding.h"

#include <stdexcept>

namespace orvanta {

namespace {
AppBinding* current = nullptr;
}

AppBinding::AppBinding(channels::BinaryMessenger& messenger) : messenger_(messenger) {
  // Thrown before the pointer changes, so the first binding stays registered.
  if (current) throw std::logic_error("only one application binding may exist");
  current = this;
}

AppBinding::~AppBinding() { current = nullptr; }

AppBinding& AppBinding::instance() {
  if (!current) throw std::logic_error("the application binding does not exist yet");
  return *current;
}

bool AppBinding::exists() { return current != nullptr; }

}  // namespace orvanta
