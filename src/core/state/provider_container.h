#pragma once

// The provider container: the one place application state lives. See state.h
// for an overview and an example.

#include <concepts>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QObject>

#include "core/state/alive_token.h"

namespace orvanta::state {

class ProviderContainer;
class ProviderBase;
class Element;
class Ref;

// Thrown when a provider watches or reads itself, directly or through others.
class CircularDependencyError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Thrown when a Ref is used after the build it was handed to was invalidated
// or its provider disposed (typically: after an await, without checking
// ref.alive()).
class DeadRefError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Whether a value lives as long as the container (the default) or is released
// once nothing listens to or watches it any more.
enum class Lifetime { keepAlive, autoDispose };

namespace detail {

// One build of one element: the Refs handed to the creator point here, and
// the hooks and subscriptions made during the build belong to it.
struct BuildState {
  Element* element = nullptr;  // null once this build is over
  ProviderContainer* container = nullptr;
  std::vector<std::function<void()>> disposeHooks;
  AliveFlag alive;
};

}  // namespace detail

// Identity of a provider: providers are compared by address, so define each
// one once (typically `inline const` at namespace scope) and never copy it.
class ProviderBase {
 public:
  ProviderBase(std::string name, Lifetime lifetime) : name_(std::move(name)), lifetime_(lifetime) {}
  virtual ~ProviderBase() = default;
  ProviderBase(const ProviderBase&) = delete;
  ProviderBase& operator=(const ProviderBase&) = delete;

  const std::string& name() const { return name_; }
  Lifetime lifetime() const { return lifetime_; }

  // For members of a family: the family and the member's argument.
  const void* family() const { return family_; }
  const void* familyArgument() const { return familyArgument_; }

  virtual std::unique_ptr<Element> createElement(ProviderContainer& container) const = 0;

 protected:
  void setFamily(const void* family, const void* argument) {
    family_ = family;
    familyArgument_ = argument;
  }

 private:
  std::string name_;
  Lifetime lifetime_;
  const void* family_ = nullptr;
  const void* familyArgument_ = nullptr;
};

// A replacement for a provider (or a whole family), given only when a
// container is built. Made by `overrideWith...` on the providers.
class Override {
 public:
  using Factory = std::function<std::unique_ptr<Element>(ProviderContainer&, const ProviderBase&)>;
  Override(const void* target, Factory factory) : target_(target), factory_(std::move(factory)) {}

  const void* target() const { return target_; }
  std::unique_ptr<Element> create(ProviderContainer& c, const ProviderBase& p) const { return factory_(c, p); }

 private:
  const void* target_;
  Factory factory_;
};

// The container's record of one provider: its value, what it watches, who
// watches it, and its listeners.
class Element {
 public:
  Element(ProviderContainer& container, const ProviderBase& provider)
      : container_(&container), provider_(&provider) {}
  virtual ~Element() = default;
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  const ProviderBase& provider() const { return *provider_; }
  ProviderContainer& container() const { return *container_; }
  bool isBuilding() const { return building_; }
  bool isDisposed() const { return disposed_; }
  bool hasObservers() const { return listenerCount_ > 0 || !dependents_.empty(); }
  AliveToken aliveToken() const { return alive_.token(); }

 protected:
  friend class ProviderContainer;
  friend class Ref;

  // Computes the value (storing it, not notifying). Must not throw: creator
  // failures are kept as the element's error.
  virtual void performBuild(Ref ref) = 0;
  // Called after performBuild: compares with the previous value and notifies.
  virtual void finishBuild() = 0;
  // Drops the value when the element is disposed.
  virtual void releaseValue() = 0;

  // A watcher of this element. `changed` tells, after this element's value
  // changed, whether the watcher must rebuild (select compares its part).
  struct DependentEdge {
    Element* dependent;
    std::function<bool()> changed;
  };

  // Invalidates the watchers for which the change matters, then lets the
  // container rebuild what is observed.
  void notifyDependents();
  void addListenerCount(int delta);

  ProviderContainer* container_;
  const ProviderBase* provider_;
  std::vector<DependentEdge> dependents_;
  std::set<Element*> dependencies_;
  int listenerCount_ = 0;
  std::shared_ptr<detail::BuildState> build_;
  bool dirty_ = true;
  bool building_ = false;
  bool invalidateAfterBuild_ = false;
  bool disposed_ = false;
  AliveFlag alive_;
};

// Closes a listener when destroyed (or on close()). Movable, not copyable.
class Subscription {
 public:
  Subscription() = default;
  Subscription(AliveToken elementAlive, std::function<void()> remove)
      : elementAlive_(std::move(elementAlive)), remove_(std::move(remove)) {}
  ~Subscription() { close(); }
  Subscription(Subscription&& other) noexcept { *this = std::move(other); }
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      close();
      elementAlive_ = std::move(other.elementAlive_);
      remove_ = std::move(other.remove_);
      other.remove_ = nullptr;
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

  void close() {
    if (remove_ && elementAlive_.alive()) remove_();
    remove_ = nullptr;
  }
  bool active() const { return remove_ && elementAlive_.alive(); }

 private:
  AliveToken elementAlive_;
  std::function<void()> remove_;
};

struct ListenOptions {
  // Call the listener at once with the current value (previous = null).
  bool fireImmediately = false;
};

// An element holding a value of type S (or the error its creator threw).
template <class S>
class ValueElement : public Element {
 public:
  using Element::Element;

  // Listener: called with (previous or null, next) whenever the value changes.
  using Listener = std::function<void(const S*, const S&)>;

  // The current value, rebuilding first when stale; rethrows a build error.
  const S& value();

  // Sets a new value from outside a build (a notifier's setState, a finished
  // future) and notifies when it differs from the old one.
  void setValue(S next);

  const S* peek() const { return value_ ? &*value_ : nullptr; }

  std::uint64_t addListener(Listener listener) {
    const auto id = nextListenerId_++;
    listeners_.emplace(id, std::move(listener));
    addListenerCount(1);
    return id;
  }
  void removeListener(std::uint64_t id) {
    if (listeners_.erase(id) > 0) addListenerCount(-1);
  }

 protected:
  // Store the outcome of performBuild.
  void setBuilt(S value) {
    value_ = std::move(value);
    error_ = nullptr;
  }
  void setBuildError(std::exception_ptr error) {
    value_.reset();
    error_ = std::move(error);
  }
  // The value of the previous build (during performBuild), if any.
  const S* previous() const { return previous_ ? &*previous_ : nullptr; }

  void beginBuild() {
    previous_ = std::move(value_);
    value_.reset();
    error_ = nullptr;
  }
  void finishBuild() override {
    std::optional<S> previous = std::move(previous_);
    previous_.reset();
    changedFrom(previous ? &*previous : nullptr, /*firstBuild=*/!hadBuild_);
    hadBuild_ = true;
  }
  void releaseValue() override {
    value_.reset();
    previous_.reset();
    error_ = nullptr;
  }
  // Hook for notifiers (emits their Qt signal).
  virtual void onValueChanged() {}

 private:
  static bool same(const S* a, const S* b) {
    if (!a || !b) return a == b;
    if constexpr (std::equality_comparable<S>) {
      return *a == *b;
    } else {
      return false;
    }
  }
  void changedFrom(const S* previous, bool firstBuild);
  void tellListeners(const S* previous);

  std::optional<S> value_;
  std::optional<S> previous_;
  std::exception_ptr error_;
  bool hadBuild_ = false;
  std::map<std::uint64_t, Listener> listeners_;
  std::uint64_t nextListenerId_ = 1;
};

// Provider types expose the type of their value as `State` and create a
// ValueElement<State>.
template <class P>
concept ProviderOf = std::derived_from<P, ProviderBase> && requires { typename P::State; };

// A part of a provider's value: watch or listen to it to hear only of changes
// of that part. Made by select().
template <class P, class F>
struct Selection {
  const P& provider;
  F selector;
  using Selected = std::decay_t<std::invoke_result_t<const F&, const typename P::State&>>;
};

// Selects a part of a provider's value; `selector` may be a lambda or a
// pointer to a member (`select(settingsProvider, &AppSettings::language)`).
template <ProviderOf P, class F>
Selection<P, F> select(const P& provider, F selector) {
  return Selection<P, F>{provider, std::move(selector)};
}

// Handles that give access to a notifier object (see notifier.h).
template <class H>
concept NotifierHandle = requires(const H& h, ProviderContainer& c) {
  typename H::Notifier;
  { h.notifierIn(c) } -> std::same_as<typename H::Notifier&>;
};

// What a provider's creator receives: watch, read and listen to other
// providers, register disposal hooks, invalidate itself. A Ref is a cheap
// handle and may be copied into coroutines; after an await, check alive()
// before using it.
class Ref {
 public:
  explicit Ref(std::shared_ptr<detail::BuildState> build) : build_(std::move(build)) {}

  // The value of `provider`; this provider is rebuilt when it changes.
  template <ProviderOf P>
  typename P::State watch(const P& provider) const;

  // The selected part of `provider`'s value; this provider is rebuilt only
  // when that part changes.
  template <class P, class F>
  typename Selection<P, F>::Selected watch(const Selection<P, F>& selection) const;

  // The value of `provider`, without depending on it.
  template <ProviderOf P>
  typename P::State read(const P& provider) const;

  template <NotifierHandle H>
  typename H::Notifier& read(const H& handle) const;

  // Listens to `provider` for as long as this build lasts.
  template <class P, class Callback>
  void listen(const P& provider, Callback callback, ListenOptions options = {}) const;

  // Runs `hook` once, when this build is invalidated or the provider disposed.
  void onDispose(std::function<void()> hook) const;

  // Marks this provider stale; it rebuilds now if observed, else when next read.
  void invalidateSelf() const;
  void invalidate(const ProviderBase& provider) const;

  // False once this build was invalidated or the provider disposed.
  bool alive() const { return build_->element != nullptr; }
  AliveToken aliveToken() const { return build_->alive.token(); }

  ProviderContainer& container() const { return *build_->container; }

  // The build this Ref belongs to (for provider implementations).
  const std::shared_ptr<detail::BuildState>& buildState() const { return build_; }

 private:
  detail::BuildState& live() const;
  std::shared_ptr<detail::BuildState> build_;
};

// The scope that owns every provider's value. One lives for the whole run of
// the application; tests build their own, with overrides.
class ProviderContainer {
 public:
  explicit ProviderContainer(std::vector<Override> overrides = {});
  ~ProviderContainer();
  ProviderContainer(const ProviderContainer&) = delete;
  ProviderContainer& operator=(const ProviderContainer&) = delete;

  template <ProviderOf P>
  typename P::State read(const P& provider) {
    return elementOf(provider).value();
  }

  template <NotifierHandle H>
  typename H::Notifier& read(const H& handle) {
    return handle.notifierIn(*this);
  }

  // Calls `callback` on every change of the value: either (next) or
  // (previous-or-null, next). The value is created if needed and kept while
  // the subscription lives. No call now unless options.fireImmediately.
  template <ProviderOf P, class Callback>
  [[nodiscard]] Subscription listen(const P& provider, Callback callback, ListenOptions options = {});

  // Like listen, but only when the selected part changes; the callback gets
  // the selected values.
  template <class P, class F, class Callback>
  [[nodiscard]] Subscription listen(const Selection<P, F>& selection, Callback callback, ListenOptions options = {});

  // Marks `provider` and everything that watches it stale, running their
  // disposal hooks; observed ones rebuild at once, others when next read.
  void invalidate(const ProviderBase& provider);

  // invalidate() for every member of a family that has a value here
  // (`family.id()`).
  void invalidateFamily(const void* family);

  // invalidate() then read().
  template <ProviderOf P>
  typename P::State refresh(const P& provider) {
    invalidate(provider);
    return read(provider);
  }

  // Whether `provider` currently has a value in this container.
  bool exists(const ProviderBase& provider) const { return elements_.contains(&provider); }

  // Receives failures of listeners and disposal hooks (they are never
  // allowed to unwind through the container). Default: a warning on the
  // console.
  using ErrorHandler = std::function<void(const std::string& providerName, std::exception_ptr error)>;
  void setErrorHandler(ErrorHandler handler) { errorHandler_ = std::move(handler); }

  // The element for `provider`, created (not built) if needed.
  template <ProviderOf P>
  ValueElement<typename P::State>& elementOf(const P& provider) {
    return static_cast<ValueElement<typename P::State>&>(elementFor(provider));
  }
  Element& elementFor(const ProviderBase& provider);

  // Internal machinery used by elements and Refs.
  void ensureFresh(Element& element);
  void invalidateElement(Element& element);
  void addDependency(Element& dependent, Element& dependency, std::function<bool()> changed);
  void scheduleDisposalCheck(Element& element);
  void drain();
  // Runs `call` now, or once no build is running any more when one is: a
  // listener may read any provider, also one whose build caused the change
  // it hears about. Dropped when `alive` has died by then.
  void whenNotBuilding(AliveToken alive, std::function<void()> call);
  void reportError(const Element& element, std::exception_ptr error);
  template <class F>
  void guarded(const Element& element, F&& f) {
    try {
      f();
    } catch (...) {
      reportError(element, std::current_exception());
    }
  }

 private:
  void rebuild(Element& element);
  void endBuild(Element& element);
  void dispose(Element& element);
  void runDisposalChecks();
  void runDeferredCalls();

  std::vector<Override> overrides_;
  std::vector<std::pair<AliveToken, std::function<void()>>> deferredCalls_;
  std::unordered_map<const ProviderBase*, std::unique_ptr<Element>> elements_;
  std::deque<const ProviderBase*> refreshQueue_;
  std::set<const ProviderBase*> disposalCandidates_;
  bool disposalCheckPosted_ = false;
  bool draining_ = false;
  bool tearingDown_ = false;
  int buildDepth_ = 0;
  ErrorHandler errorHandler_;
  QObject dispatcher_;  // context for work posted to the next event-loop turn
};

// The application's provider scope is a ProviderContainer.
using ProviderScope = ProviderContainer;

// ---------------------------------------------------------------------------
// Template implementations.

template <class S>
const S& ValueElement<S>::value() {
  container().ensureFresh(*this);
  if (error_) std::rethrow_exception(error_);
  if (!value_) throw std::logic_error("provider " + provider().name() + " has no value");
  return *value_;
}

template <class S>
void ValueElement<S>::setValue(S next) {
  if (disposed_) return;
  if (building_ || dirty_) {
    // During a build (a notifier's build setting its state, a future that
    // completed at once) this is the built value; nobody has seen the old one.
    value_ = std::move(next);
    error_ = nullptr;
    return;
  }
  std::optional<S> previous = std::move(value_);
  value_ = std::move(next);
  error_ = nullptr;
  changedFrom(previous ? &*previous : nullptr, /*firstBuild=*/false);
  container().drain();
}

template <class S>
void ValueElement<S>::changedFrom(const S* previous, bool firstBuild) {
  if (firstBuild) return;  // nobody has seen a value before
  if (value_ && same(previous, &*value_)) return;
  if (!value_ && !previous && !error_) return;
  if (value_) {
    std::optional<S> before = previous ? std::optional<S>(*previous) : std::nullopt;
    container().whenNotBuilding(aliveToken(), [this, before = std::move(before)] {
      if (value_) tellListeners(before ? &*before : nullptr);
    });
  }
  notifyDependents();
}

template <class S>
void ValueElement<S>::tellListeners(const S* previous) {
  onValueChanged();
  // Listeners may close themselves or others: walk a snapshot of the ids.
  std::vector<std::uint64_t> ids;
  ids.reserve(listeners_.size());
  for (const auto& entry : listeners_) ids.push_back(entry.first);
  for (auto id : ids) {
    auto it = listeners_.find(id);
    if (it == listeners_.end() || !value_) continue;
    auto listener = it->second;  // the call may remove it
    const S next = *value_;
    container().guarded(*this, [&] { listener(previous, next); });
  }
}

template <ProviderOf P>
typename P::State Ref::watch(const P& provider) const {
  auto& state = live();
  auto& element = state.container->elementOf(provider);
  try {
    state.container->ensureFresh(element);
  } catch (const CircularDependencyError&) {
    throw;
  } catch (...) {
  }
  state.container->addDependency(*state.element, element, nullptr);
  return element.value();
}

template <class P, class F>
typename Selection<P, F>::Selected Ref::watch(const Selection<P, F>& selection) const {
  using Selected = typename Selection<P, F>::Selected;
  auto& state = live();
  auto& element = state.container->elementOf(selection.provider);
  try {
    state.container->ensureFresh(element);
  } catch (const CircularDependencyError&) {
    throw;
  } catch (...) {
  }
  const auto* current = element.peek();
  std::optional<Selected> selected;
  if (current) selected = std::invoke(selection.selector, *current);
  auto changed = [&element, selector = selection.selector, selected]() -> bool {
    const auto* now = element.peek();
    if (!now || !selected) return true;
    if constexpr (std::equality_comparable<Selected>) {
      return !(std::invoke(selector, *now) == *selected);
    } else {
      return true;
    }
  };
  state.container->addDependency(*state.element, element, std::move(changed));
  return std::invoke(selection.selector, element.value());
}

template <ProviderOf P>
typename P::State Ref::read(const P& provider) const {
  return live().container->read(provider);
}

template <NotifierHandle H>
typename H::Notifier& Ref::read(const H& handle) const {
  return live().container->read(handle);
}

template <class P, class Callback>
void Ref::listen(const P& provider, Callback callback, ListenOptions options) const {
  auto& state = live();
  auto subscription = std::make_shared<Subscription>(state.container->listen(provider, std::move(callback), options));
  state.disposeHooks.push_back([subscription] { subscription->close(); });
}

namespace detail {

// Adapts a callback taking (next) or (previous-or-null, next).
template <class S, class Callback>
auto adaptListener(Callback callback) {
  return [callback = std::move(callback)](const S* previous, const S& next) mutable {
    if constexpr (std::is_invocable_v<Callback&, const S*, const S&>) {
      callback(previous, next);
    } else {
      static_assert(std::is_invocable_v<Callback&, const S&>,
                    "a listener takes (const T& next) or (const T* previous, const T& next)");
      callback(next);
    }
  };
}

}  // namespace detail

template <ProviderOf P, class Callback>
Subscription ProviderContainer::listen(const P& provider, Callback callback, ListenOptions options) {
  using S = typename P::State;
  auto& element = elementOf(provider);
  auto listener = detail::adaptListener<S>(std::move(callback));
  const auto id = element.addListener(listener);
  try {
    ensureFresh(element);
  } catch (...) {
  }
  if (options.fireImmediately) {
    if (const S* current = element.peek()) {
      const S value = *current;
      guarded(element, [&] { listener(nullptr, value); });
    }
  }
  return Subscription(element.aliveToken(), [&element, id] { element.removeListener(id); });
}

template <class P, class F, class Callback>
Subscription ProviderContainer::listen(const Selection<P, F>& selection, Callback callback, ListenOptions options) {
  using S = typename P::State;
  using Selected = typename Selection<P, F>::Selected;
  auto& element = elementOf(selection.provider);
  try {
    ensureFresh(element);
  } catch (...) {
  }
  auto last = std::make_shared<std::optional<Selected>>();
  if (const S* current = element.peek()) *last = std::invoke(selection.selector, *current);
  auto forward = detail::adaptListener<Selected>(std::move(callback));
  auto listener = [last, selector = selection.selector, forward](const S*, const S& next) mutable {
    Selected now = std::invoke(selector, next);
    if (*last) {
      if constexpr (std::equality_comparable<Selected>) {
        if (now == **last) return;
      }
    }
    std::optional<Selected> previous = std::move(*last);
    *last = now;
    forward(previous ? &*previous : nullptr, now);
  };
  const auto id = element.addListener(listener);
  if (options.fireImmediately && *last) {
    const Selected value = **last;
    guarded(element, [&] { forward(nullptr, value); });
  }
  return Subscription(element.aliveToken(), [&element, id] { element.removeListener(id); });
}

}  // namespace orvanta::state
