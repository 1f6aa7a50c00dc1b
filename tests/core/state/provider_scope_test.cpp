/*
 * Checks how a container builds, caches, invalidates and disposes the values of synchronous
 * providers and notifiers. Reading builds on demand, watching inside a build records a dependency,
 * and invalidating a value makes its watchers stale too; those with listeners are rebuilt at once,
 * the others on their next read. Values belong to a container, which lets the shared constant
 * providers serve many tests. Builds and disposal hooks write to one global journal whose order
 * the tests compare. Auto-disposal is put off to the next event loop turn, so those tests must run
 * pending events before checking.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/qt_app.h"
#include "core/state/state.h"

namespace orvanta::state {
namespace {

using ::testing::ElementsAre;
using orvanta::testing::runPendingEvents;

// Counts builds and disposals per provider name, shared by the fixtures below.
struct Journal {
  std::vector<std::string> events;
  // Matches whole strings, so "build 1" does not count "build 12".
  int count(const std::string& event) const { return int(std::count(events.begin(), events.end(), event)); }
};
// Global because the providers at namespace scope have lambdas without captures and could not
// reach a fixture member.
Journal journal;

class ProviderScopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    orvanta::testing::qtApp();
    // The journal outlives each test, so it is emptied here to keep earlier events out of the
    // exact comparisons.
    journal = {};
  }
};

// A small graph: base <- doubled <- label; `other` stands apart.
inline const Provider<int> baseProvider{"baseProvider", [](Ref ref) {
                                          journal.events.push_back("build base");
                                          // The hook belongs to this one build; a rebuild runs the
                                          // lambda again and registers a new one.
                                          ref.onDispose([] { journal.events.push_back("dispose base"); });
                                          return 21;
                                        }};
// Journals its build before watching, as `labelProvider` does. A first read of the label therefore
// logs label, doubled, base, although the values complete the other way round: 21, then 42, then
// "n=42".
inline const Provider<int> doubledProvider{"doubledProvider", [](Ref ref) {
                                             journal.events.push_back("build doubled");
                                             ref.onDispose([] { journal.events.push_back("dispose doubled"); });
                                             return ref.watch(baseProvider) * 2;
                                           }};
inline const Provider<std::string> labelProvider{"labelProvider", [](Ref ref) {
                                                   journal.events.push_back("build label");
                                                   ref.onDispose([] { journal.events.push_back("dispose label"); });
                                                   return "n=" + std::to_string(ref.watch(doubledProvider));
                                                 }};
// Watches nothing and is watched by nothing, so it shows whether an operation on the graph reaches
// too far.
inline const Provider<int> otherProvider{"otherProvider", [](Ref) {
                                           journal.events.push_back("build other");
                                           return 7;
                                         }};

TEST_F(ProviderScopeTest, CreatesValuesLazilyAndOnce) {
  ProviderContainer scope;
  EXPECT_FALSE(scope.exists(labelProvider));
  EXPECT_TRUE(journal.events.empty());

  EXPECT_EQ(scope.read(labelProvider), "n=42");
  EXPECT_EQ(scope.read(labelProvider), "n=42");
  // Already built as a dependency of the label, so this read adds no event.
  EXPECT_EQ(scope.read(doubledProvider), 42);
  EXPECT_THAT(journal.events, ElementsAre("build label", "build doubled", "build base"));
  EXPECT_FALSE(scope.exists(otherProvider));
}

TEST_F(ProviderScopeTest, InvalidationCascadesToWatchersOnly) {
  ProviderContainer scope;
  scope.read(labelProvider);
  scope.read(otherProvider);
  journal = {};

  scope.invalidate(baseProvider);
  // Disposal hooks ran at once, nothing was rebuilt (nobody observes).
  EXPECT_THAT(journal.events, ElementsAre("dispose base", "dispose doubled", "dispose label"));

  journal = {};
  EXPECT_EQ(scope.read(labelProvider), "n=42");
  EXPECT_THAT(journal.events, ElementsAre("build label", "build doubled", "build base"));
  EXPECT_EQ(journal.count("build other"), 0);
}

TEST_F(ProviderScopeTest, InvalidatingAWatcherLeavesWhatItWatches) {
  ProviderContainer scope;
  scope.read(labelProvider);
  journal = {};
  scope.invalidate(doubledProvider);
  scope.read(labelProvider);
  // Staleness travels from a value to its watchers and not back, so the rebuilt `doubledProvider`
  // picks up the cached 21.
  EXPECT_EQ(journal.count("build base"), 0);
  EXPECT_EQ(journal.count("build doubled"), 1);
  EXPECT_EQ(journal.count("build label"), 1);
}

TEST_F(ProviderScopeTest, ObservedValuesRebuildAtOnceAndListenersHearChanges) {
  int base = 1;
  // Reads `base` by reference, so a new number goes unnoticed until the provider is invalidated.
  Provider<int> counter{"counter", [&](Ref) { return base; }};
  Provider<int> twice{"twice", [&](Ref ref) { return ref.watch(counter) * 2; }};
  ProviderContainer scope;

  std::vector<std::pair<int, int>> heard;
  auto subscription = scope.listen(twice, [&](const int* previous, const int& next) {
    // The listener gets the previous value as a pointer that may be null; -1 stands in for null in
    // the record.
    heard.emplace_back(previous ? *previous : -1, next);
  });
  EXPECT_TRUE(heard.empty()) << "no call on subscribing unless asked";

  base = 5;
  scope.invalidate(counter);
  // The rebuild and the call both happen inside `invalidate`: `counter` becomes 5 and `twice` goes
  // from 1 * 2 = 2 to 5 * 2 = 10.
  EXPECT_THAT(heard, ElementsAre(std::pair(2, 10)));

  // An equal value is no change.
  scope.invalidate(counter);
  // `base` is still 5, so the rebuild yields 10 again and the listener is not called.
  EXPECT_EQ(heard.size(), 1u);

  subscription.close();
  base = 6;
  scope.invalidate(counter);
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(ProviderScopeTest, ListenCanFireImmediately) {
  ProviderContainer scope;
  std::vector<int> heard;
  bool previousWasNull = false;
  auto subscription = scope.listen(
      doubledProvider,
      [&](const int* previous, const int& next) {
        previousWasNull = previous == nullptr;
        heard.push_back(next);
      },
      {.fireImmediately = true});
  EXPECT_THAT(heard, ElementsAre(42));
  // An immediate call reports the current value, for which there is no predecessor, so listeners
  // using this option must handle null.
  EXPECT_TRUE(previousWasNull);
}

struct Settings {
  std::string language;
  double scale = 1.0;
  // Compares language and scale together. Setting the language it already has produces an equal
  // state, which counts as no change.
  bool operator==(const Settings&) const = default;
};

class SettingsController : public Notifier<Settings> {
 public:
  Settings build(Ref) override { return {"fa", 1.0}; }
  void setLanguage(std::string language) {
    // Changes a copy and hands the whole over through `setState`, so the old state stays intact
    // for the comparison and the other field keeps its value.
    auto next = state();
    next.language = std::move(language);
    setState(next);
  }
  void setScale(double scale) {
    auto next = state();
    next.scale = scale;
    setState(next);
  }
};
inline const NotifierProvider<SettingsController> settingsProvider{"settingsProvider"};

TEST_F(ProviderScopeTest, NotifierChangesReachWatchersListenersAndTheSignal) {
  int builds = 0;
  Provider<std::string> greeting{"greeting", [&](Ref ref) {
                                   ++builds;
                                   return "lang:" + ref.watch(settingsProvider).language;
                                 }};
  ProviderContainer scope;
  std::vector<std::string> heard;
  auto subscription = scope.listen(greeting, [&](const std::string& next) { heard.push_back(next); });
  // The notifier is owned by the container, so this reference must not be used after `scope` ends.
  auto& controller = scope.read(settingsProvider.notifier());
  int signalCount = 0;
  QObject::connect(&controller, &NotifierBase::stateChanged, [&] { ++signalCount; });

  controller.setLanguage("en");
  EXPECT_THAT(heard, ElementsAre("lang:en"));
  EXPECT_EQ(signalCount, 1);
  EXPECT_EQ(scope.read(settingsProvider).language, "en");

  controller.setLanguage("en");  // same state: nothing happens
  EXPECT_EQ(signalCount, 1);
  // One build came from `listen` and one from the change to "en"; the repeated call added none.
  EXPECT_EQ(builds, 2);
}

TEST_F(ProviderScopeTest, SelectPropagatesOnlyChangesOfTheSelectedPart) {
  int builds = 0;
  Provider<std::string> languageLabel{"languageLabel", [&](Ref ref) {
                                        ++builds;
                                        // The watch depends on the selected member alone. Watching
                                        // the whole `Settings` here would rebuild the label on a
                                        // scale change as well.
                                        return "lang:" + ref.watch(select(settingsProvider, &Settings::language));
                                      }};
  ProviderContainer scope;
  std::vector<std::string> labels;
  auto labelSub = scope.listen(languageLabel, [&](const std::string& next) { labels.push_back(next); });
  std::vector<std::pair<double, double>> scales;
  // A selection can be listened to like a provider, and the previous and next values are then
  // those of the selected part.
  auto scaleSub = scope.listen(select(settingsProvider, [](const Settings& s) { return s.scale; }),
                               [&](const double* previous, const double& next) {
                                 scales.emplace_back(previous ? *previous : -1, next);
                               });
  auto& controller = scope.read(settingsProvider.notifier());

  controller.setScale(1.5);
  EXPECT_EQ(builds, 1) << "a scale change must not rebuild a language watcher";
  // The one call moves from the initial 1.0 to 1.5, while the language stays "fa" and its watcher
  // is left alone.
  EXPECT_THAT(scales, ElementsAre(std::pair(1.0, 1.5)));

  controller.setLanguage("ar");
  EXPECT_EQ(builds, 2);
  EXPECT_THAT(labels, ElementsAre("lang:ar"));
  EXPECT_EQ(scales.size(), 1u) << "a language change must not reach a scale listener";
}

// Journals the argument, so that builds of different members can be told apart.
inline const ProviderFamily<std::string, int> greetingFamily{"greetingFamily", [](Ref, const int& n) {
                                                                journal.events.push_back("build " + std::to_string(n));
                                                                return "hello " + std::to_string(n);
                                                              }};

TEST_F(ProviderScopeTest, FamiliesKeepOneValuePerArgument) {
  ProviderContainer scope;
  // Equal arguments yield the same provider object, not merely an equal one, so a repeated call
  // leads back to the same cached value.
  EXPECT_EQ(&greetingFamily(1), &greetingFamily(1));
  EXPECT_NE(&greetingFamily(1), &greetingFamily(2));
  EXPECT_EQ(scope.read(greetingFamily(1)), "hello 1");
  EXPECT_EQ(scope.read(greetingFamily(2)), "hello 2");
  EXPECT_EQ(scope.read(greetingFamily(1)), "hello 1");
  EXPECT_THAT(journal.events, ElementsAre("build 1", "build 2"));

  scope.invalidate(greetingFamily(1));
  scope.read(greetingFamily(1));
  scope.read(greetingFamily(2));
  // Invalidating member 1 leaves member 2 cached, so only "build 1" appears a second time.
  EXPECT_THAT(journal.events, ElementsAre("build 1", "build 2", "build 1"));
}

class Tally : public Notifier<int> {
 public:
  explicit Tally(std::string name) : name_(std::move(name)) {}
  // Starts from the length of the name, which makes it visible that the family argument reached
  // the constructor.
  int build(Ref) override { return int(name_.size()); }
  void add(int n) { setState(state() + n); }

 private:
  std::string name_;
};
inline const NotifierProviderFamily<Tally, std::string> tallyFamily{"tallyFamily"};

TEST_F(ProviderScopeTest, NotifierFamiliesHoldOneNotifierPerArgument) {
  ProviderContainer scope;
  // Nothing has read the state before; reaching the notifier is enough to have it built. "ab"
  // starts at 2, and adding 10 gives the 12 expected next.
  scope.read(tallyFamily("ab").notifier()).add(10);
  EXPECT_EQ(scope.read(tallyFamily("ab")), 12);
  EXPECT_EQ(scope.read(tallyFamily("abc")), 3);
  EXPECT_EQ(&scope.read(tallyFamily("ab").notifier()), &scope.read(tallyFamily("ab").notifier()));

  // This factory ignores its argument, so the state comes from the replacement notifier and not
  // from "ab".
  ProviderContainer overridden({tallyFamily.overrideWith([](const std::string&) { return std::make_unique<Tally>(""); })});
  EXPECT_EQ(overridden.read(tallyFamily("ab")), 0);
}

TEST_F(ProviderScopeTest, OverridesApplyToTheScopeTheyWereGivenTo) {
  ProviderContainer plain;
  ProviderContainer overridden({
      baseProvider.overrideWithValue(100),
      greetingFamily.overrideWith([](Ref, const int& n) { return "hi " + std::to_string(n); }),
      greetingFamily(7).overrideWithValue("seven"),
  });

  // Only the base is replaced; the ordinary doubled and label builds run on top of it, giving 100
  // * 2 = 200.
  EXPECT_EQ(overridden.read(labelProvider), "n=200") << "watchers see the override";
  EXPECT_EQ(plain.read(labelProvider), "n=42");
  EXPECT_EQ(overridden.read(greetingFamily(3)), "hi 3");
  EXPECT_EQ(overridden.read(greetingFamily(7)), "seven") << "a member override wins over the family's";
  // Both containers use the same family object, so this shows that the override is kept with the
  // container and not in the family.
  EXPECT_EQ(plain.read(greetingFamily(3)), "hello 3");
}

TEST_F(ProviderScopeTest, DisposalHooksRunOnceOnInvalidationAndOnceAtTeardown) {
  {
    ProviderContainer scope;
    scope.read(labelProvider);
    scope.invalidate(baseProvider);
    scope.invalidate(baseProvider);  // already stale: no second run
    EXPECT_EQ(journal.count("dispose base"), 1);
    EXPECT_EQ(journal.count("dispose label"), 1);
    // Rebuilds the chain so that teardown finds live values with newly registered hooks; clearing
    // the journal next leaves only the teardown events to compare.
    scope.read(labelProvider);
    journal = {};
  }
  // Teardown disposes watchers before what they watch.
  EXPECT_THAT(journal.events, ElementsAre("dispose label", "dispose doubled", "dispose base"));
}

TEST_F(ProviderScopeTest, StaleValuesAreNotDisposedAgainAtTeardown) {
  {
    ProviderContainer scope;
    scope.read(labelProvider);
    scope.invalidate(baseProvider);
    // The hooks have already run and no read follows, so the stale entries have nothing left to
    // run when the container is destroyed.
    journal = {};
  }
  EXPECT_TRUE(journal.events.empty());
}

TEST_F(ProviderScopeTest, CreatorFailuresAreRethrownOnEveryReadUntilInvalidated) {
  bool fail = true;
  Provider<int> flaky{"flaky", [&](Ref) -> int {
                        if (fail) throw std::logic_error("must be overridden");
                        return 1;
                      }};
  // The failure passes through this watcher with its type and message unchanged, as the catch
  // clause below requires.
  Provider<int> dependent{"dependent", [&](Ref ref) { return ref.watch(flaky) + 1; }};
  ProviderContainer scope;
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      scope.read(dependent);
      // Reports a read that returns normally, which would otherwise pass unnoticed because the
      // check sits in the catch block.
      FAIL() << "expected the creator's failure";
    } catch (const std::logic_error& e) {
      EXPECT_STREQ(e.what(), "must be overridden");
    }
  }
  fail = false;
  // Reaches `dependent` although its build threw, so a dependency counts from the moment of the
  // watch, even if the build then fails.
  scope.invalidate(flaky);
  EXPECT_EQ(scope.read(dependent), 2) << "the watcher recovers once its dependency does";
}

TEST_F(ProviderScopeTest, ACycleIsAnErrorNotAHang) {
  // Two providers that refer to each other cannot both be declared first, so `a` goes through a
  // pointer, which must be set before the first read.
  const Provider<int>* partner = nullptr;
  Provider<int> a{"a", [&](Ref ref) { return ref.watch(*partner); }};
  Provider<int> b{"b", [&](Ref ref) { return ref.watch(a); }};
  partner = &b;
  ProviderContainer scope;
  // Building `a` watches `b`, which watches `a` while it is still being built; the error then
  // leaves through both builds.
  EXPECT_THROW(scope.read(a), CircularDependencyError);
}

// A view listens to a value and to what is derived from it, and reads both
// whenever either changes. When the derived value rebuilds first and its
// build refreshes the value, the listener must hear of it only after that
// build: reading the derived value from within it would be a cycle.
TEST_F(ProviderScopeTest, ListenersHearChangesOnlyOnceTheBuildThatCausedThemIsOver) {
  int base = 1;
  Provider<int> seed{"seed", [&](Ref) { return base; }};
  const Provider<int>* sourceOf = nullptr;
  // Watches `seed` before `source`. With seed 1 the source is 2 and this is 1 + 2 * 10 = 21; with
  // seed 2 they are 4 and 2 + 4 * 10 = 42.
  Provider<int> derived{"derived", [&](Ref ref) { return ref.watch(seed) + ref.watch(*sourceOf) * 10; }};
  Provider<int> source{"source", [&](Ref ref) { return ref.watch(seed) * 2; }};
  sourceOf = &source;
  ProviderContainer scope;
  std::vector<std::string> errors;
  // An exception from a listener goes to this handler and not to the caller of `invalidate`, so a
  // cycle met inside `readBoth` would show up here.
  scope.setErrorHandler([&](const std::string& name, std::exception_ptr) { errors.push_back(name); });

  std::vector<std::pair<int, int>> seen;  // (source, derived) as read by the listener
  const auto readBoth = [&](const int&) { seen.emplace_back(scope.read(source), scope.read(derived)); };
  auto onDerived = scope.listen(derived, readBoth);
  auto onSource = scope.listen(source, readBoth);
  ASSERT_EQ(scope.read(derived), 21);

  base = 2;
  scope.invalidate(seed);
  // The streamed message is evaluated only if the check fails, so `front()` is not called on an
  // empty vector.
  EXPECT_TRUE(errors.empty()) << errors.front();
  ASSERT_FALSE(seen.empty());
  // Checks each call and not just the last: a pair such as (4, 21) would mean that a listener ran
  // while `derived` was still out of date.
  for (const auto& pair : seen) EXPECT_EQ(pair, std::pair(4, 42));
}

TEST_F(ProviderScopeTest, AFailingListenerDoesNotStopTheOthers) {
  int base = 1;
  Provider<int> source{"source", [&](Ref) { return base; }};
  ProviderContainer scope;
  std::vector<std::string> errors;
  scope.setErrorHandler([&](const std::string& name, std::exception_ptr) { errors.push_back(name); });
  // Registered ahead of the counting listener, so the exception is thrown before the other one has
  // had its turn.
  auto first = scope.listen(source, [](const int&) { throw std::runtime_error("boom"); });
  int heard = 0;
  auto second = scope.listen(source, [&](const int&) { ++heard; });
  base = 2;
  scope.invalidate(source);
  EXPECT_EQ(heard, 1);
  // The handler is given the name of the provider being listened to, since listeners have no names
  // of their own.
  EXPECT_THAT(errors, ElementsAre("source"));
}

TEST_F(ProviderScopeTest, RefIsDeadOnceItsBuildIsOver) {
  // Carries the ref out of the creator so it can be examined later. It stays alive after the
  // creator returns and dies when the value is invalidated.
  std::optional<Ref> kept;
  Provider<int> keeper{"keeper", [&](Ref ref) {
                         kept = ref;
                         return 1;
                       }};
  ProviderContainer scope;
  scope.read(keeper);
  AliveToken token = kept->aliveToken();
  EXPECT_TRUE(kept->alive());
  EXPECT_TRUE(token);
  scope.invalidate(keeper);
  EXPECT_FALSE(kept->alive());
  EXPECT_FALSE(token);
  // `baseProvider` itself is readable; the call throws because the ref used for it is dead.
  EXPECT_THROW(kept->read(baseProvider), DeadRefError);
}

// Auto-dispose ---------------------------------------------------------------

TEST_F(ProviderScopeTest, AutoDisposeReleasesAnUnobservedValueOnTheNextTurn) {
  // Declared before the container because the hook captures them by reference, and the second
  // value is still alive when `scope` is destroyed.
  int builds = 0, disposals = 0;
  Provider<int> temporary{"temporary",
                          [&](Ref ref) {
                            ++builds;
                            ref.onDispose([&] { ++disposals; });
                            return 1;
                          },
                          Lifetime::autoDispose};
  ProviderContainer scope;
  // A plain read does not observe the value, so nothing holds it beyond the current turn.
  scope.read(temporary);
  EXPECT_TRUE(scope.exists(temporary)) << "kept until the turn ends";
  runPendingEvents();
  EXPECT_FALSE(scope.exists(temporary));
  EXPECT_EQ(disposals, 1);

  scope.read(temporary);
  EXPECT_EQ(builds, 2) << "made afresh after disposal";
}

TEST_F(ProviderScopeTest, AutoDisposeKeepsAValueWhileListenedAndAcrossAQuickReListen) {
  int builds = 0, disposals = 0;
  Provider<int> temporary{"temporary",
                          [&](Ref ref) {
                            ++builds;
                            ref.onDispose([&] { ++disposals; });
                            return 1;
                          },
                          Lifetime::autoDispose};
  ProviderContainer scope;
  auto subscription = scope.listen(temporary, [](const int&) {});
  runPendingEvents();
  EXPECT_TRUE(scope.exists(temporary));

  subscription.close();
  // For a moment nobody listens, but the value is released only if it is still unobserved when the
  // pending events run. That is why there is one build and no disposal.
  subscription = scope.listen(temporary, [](const int&) {});  // same turn
  runPendingEvents();
  EXPECT_TRUE(scope.exists(temporary));
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(disposals, 0);

  subscription.close();
  runPendingEvents();
  EXPECT_FALSE(scope.exists(temporary));
  EXPECT_EQ(disposals, 1);
}

TEST_F(ProviderScopeTest, AutoDisposeReleasesAChainOnceTheLastWatcherGoes) {
  // Has to outlive the container: `inner` survives the test body, and its hook appends here during
  // teardown.
  std::vector<std::string> disposed;
  Provider<int> inner{"inner",
                      [&](Ref ref) {
                        ref.onDispose([&] { disposed.push_back("inner"); });
                        return 1;
                      },
                      Lifetime::autoDispose};
  Provider<int> outer{"outer",
                      [&](Ref ref) {
                        ref.onDispose([&] { disposed.push_back("outer"); });
                        return ref.watch(inner) + 1;
                      },
                      Lifetime::autoDispose};
  // Given no lifetime, so it is not released when unobserved, and its watch goes on holding
  // `inner`.
  Provider<int> kept{"kept", [&](Ref ref) { return ref.watch(inner); }};
  ProviderContainer scope;
  auto subscription = scope.listen(outer, [](const int&) {});
  scope.read(kept);  // a keep-alive watcher holds `inner`
  subscription.close();
  runPendingEvents();
  // Closing the subscription leaves `outer` without observers. Its release removes one watcher of
  // `inner`, but `kept` remains.
  EXPECT_THAT(disposed, ElementsAre("outer"));
  EXPECT_TRUE(scope.exists(inner));

  // Rebuilding a watcher re-watches within the same turn: nothing is lost.
  scope.invalidate(kept);
  // `kept` has no listener, so invalidating alone does not rebuild it; this read does, and takes
  // up the watch on `inner` again before the events run.
  scope.read(kept);
  runPendingEvents();
  EXPECT_TRUE(scope.exists(inner));
}

}  // namespace
}  // namespace orvanta::state
