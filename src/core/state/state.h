#pragma once

// Application state lives in providers of one ProviderContainer.
//
// A provider describes how to make a value; the container makes it lazily on
// first read, keeps it, and remakes it when it is invalidated or something it
// watched changed. Define providers once, at namespace scope; they are
// identified by address.
//
//   using namespace orvanta::state;
//
//   // A plain provider: services, repositories, derived values.
//   inline const Provider<std::shared_ptr<Repo>> repoProvider{"repoProvider", [](Ref ref) {
//     auto repo = std::make_shared<Repo>(ref.watch(storeProvider));
//     ref.onDispose([repo] { repo->close(); });  // runs once: on invalidation or teardown
//     return repo;
//   }};
//
//   // A notifier provider: a controller with state()/setState() and a
//   // stateChanged() signal.
//   class Counter : public Notifier<int> {
//    public:
//     int build(Ref ref) override { return 0; }
//     void increment() { setState(state() + 1); }
//   };
//   inline const NotifierProvider<Counter> counterProvider{"counterProvider"};
//
//   // A future provider: a QCoro task; its value is AsyncValue<T>.
//   inline const FutureProvider<Forecast> forecastProvider{"forecastProvider",
//       [](Ref ref) -> QCoro::Task<Forecast> {
//         auto client = ref.watch(clientProvider);
//         auto forecast = co_await client->fetch();
//         co_return forecast;
//       }, Lifetime::autoDispose};
//
//   // A family: one provider per argument.
//   inline const ProviderFamily<QString, int> labelProvider{"labelProvider",
//       [](Ref ref, const int& n) { return QString::number(n); }};
//
//   ProviderContainer scope({repoProvider.overrideWithValue(fakeRepo)});  // overrides: only here
//   int n = scope.read(counterProvider);                 // 0, built now
//   scope.read(counterProvider.notifier()).increment();  // the Counter object
//   auto sub = scope.listen(counterProvider, [](const int* previous, const int& next) { ... });
//   auto lang = scope.listen(select(settingsProvider, &AppSettings::language),
//                            [](const Language& next) { ... });  // only when the language changes
//   scope.invalidate(repoProvider);  // and everything that watches it
//
// Rules of the house:
// - Inside a creator or build(), use ref.watch() for what the value depends
//   on (it is remade when those change), ref.read() for one-off reads,
//   ref.listen() for side effects, ref.onDispose() for clean-up.
// - A value changes only when it differs (==) from the old one; types
//   without == notify on every change. select() narrows watching and
//   listening to one part of a value.
// - invalidate(p) runs p's disposal hooks and marks p and everything that
//   watches it stale; what is observed (listened to or watched) is rebuilt at
//   once, the rest on its next read.
// - Lifetime::autoDispose: a value nobody listens to or watches is released
//   (disposal hooks run) on the next event-loop turn; a re-watch within the
//   same turn keeps it.
// - After every co_await, check `ref.alive()` (in a creator) or an
//   aliveToken() copied before the await (in a notifier method) before
//   touching state; a FutureProvider whose build was superseded drops its
//   task's outcome by itself.
// - Coroutine pitfalls of this toolchain: g++ 12 destroys a capturing lambda
//   written inside a co_await expression twice (`co_await
//   QtConcurrent::run([x] {...})` corrupts memory), so bind what you await to
//   a named local first; QCoro::waitFor never returns when the awaited task
//   throws, so catch inside the task.
// - Listener and disposal-hook failures never unwind through the container;
//   they go to setErrorHandler() (default: a console warning).
// - Everything runs on the UI thread.

#include "core/state/alive_token.h"
#include "core/state/async_value.h"
#include "core/state/not_implemented_error.h"
#include "core/state/notifier.h"
#include "core/state/provider_container.h"
#include "core/state/providers.h"
