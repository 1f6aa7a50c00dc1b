/*
 * Binds a model to its engine's scope when QML completes it, and turns a failure to do so into a
 * logged warning.
 */
#include "core/app/scope/scoped_view_model.h"

#include <exception>

#include <QtCore/qdebug.h>

#include "core/app/scope/app_scope.h"

namespace orvanta {

void ScopedViewModel::componentComplete() {
  if (state::ProviderContainer* scope = AppScope::of(this)) {
    bind(*scope);
  } else {
    qWarning().noquote() << what_ << "has no provider scope";
  }
}

void ScopedViewModel::bind(state::ProviderContainer& scope) {
  // Set before attach(), which reads the scope through scope(), and cleared again if attach()
  // throws.
  scope_ = &scope;
  try {
    attach();
  } catch (const std::exception& e) {
    scope_ = nullptr;
    qWarning().noquote() << what_ << "is unavailable:" << e.what();
  }
}

}  // namespace orvanta
