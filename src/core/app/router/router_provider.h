#pragma once

#include <memory>

#include <QString>

#include "core/app/router/initial_location.h"
#include "core/app/router/router.h"
#include "core/state/providers.h"

namespace orvanta {

// The route name the platform started the application with. The native host
// of this build sets none, so it is "/"; launches from home widgets and
// notifications would carry one.
inline const state::Provider<QString> platformInitialRouteProvider{
    "platformInitialRouteProvider", [](state::Ref) { return QStringLiteral("/"); }};

// The application's one router, created on first read at the location that
// the platform's route name picks, and kept for the life of the scope.
inline const state::Provider<std::shared_ptr<Router>> routerProvider{
    "routerProvider", [](state::Ref ref) {
      return std::make_shared<Router>(initialLocationFor(ref.read(platformInitialRouteProvider)));
    }};

}  // namespace orvanta
