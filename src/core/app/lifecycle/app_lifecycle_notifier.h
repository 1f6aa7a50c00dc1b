#pragma once
// The window's lifecycle for the features that follow it (a map drops what
// it drew while the window was away): the root application reports every
// transition here; features read the state and listen for changes.
//
//   auto lifecycle = scope.read(appLifecycleProvider);
//   connect(lifecycle.get(), &AppLifecycleNotifier::changed, this, [](AppLifecycle state) { ... });
#include <memory>

#include <QObject>

#include "core/app/lifecycle/app_lifecycle.h"
#include "core/state/providers.h"

namespace orvanta {

class AppLifecycleNotifier : public QObject {
  Q_OBJECT

 public:
  AppLifecycle state() const { return state_; }
  // Emits `changed` when the state differs from the last one.
  void report(AppLifecycle state);

 signals:
  void changed(orvanta::AppLifecycle state);

 private:
  AppLifecycle state_ = AppLifecycle::unknown;
};

inline const state::Provider<std::shared_ptr<AppLifecycleNotifier>> appLifecycleProvider{
    "appLifecycleProvider", [](state::Ref) { return std::make_shared<AppLifecycleNotifier>(); }};

}  // namespace orvanta
