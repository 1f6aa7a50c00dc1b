#pragma once

// Notifiers: objects that own a provider's state and change it through their
// methods (controllers). Each has a Qt signal, stateChanged(), for code that
// prefers connections to listen().

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <QCoroTask>
#include <QObject>

#include "core/state/async_value.h"
#include "core/state/provider_container.h"
#include "core/state/providers.h"

namespace orvanta::state {

// The non-template part of every notifier (moc cannot handle templates).
class NotifierBase : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Alive until the notifier's provider is disposed (the notifier object is
  // deleted then). In a coroutine method copy it into a local before the
  // first co_await and check it after every one before touching `this`:
  //   auto alive = aliveToken();
  //   auto data = co_await fetch();
  //   if (!alive) co_return;
  //   setState(data);
  AliveToken aliveToken() const { return alive_; }

 signals:
  // The state changed (after a setState or a rebuild that gave another value).
  void stateChanged();

 protected:
  // The Ref of the latest build: read other providers from methods.
  Ref ref() const {
    if (!ref_) throw std::logic_error("a notifier's ref() was used before its first build");
    return *ref_;
  }

 private:
  template <class>
  friend class NotifierCore;
  void attach(Ref ref, AliveToken alive) {
    ref_.emplace(std::move(ref));
    alive_ = std::move(alive);
  }
  void emitStateChanged() { emit stateChanged(); }

  std::optional<Ref> ref_;
  AliveToken alive_;
};

// state() and setState() over the element that holds the state.
template <class S>
class NotifierCore : public NotifierBase {
 public:
  using State = S;

  // The current state (rebuilt first when stale); rethrows a build failure.
  const S& state() const {
    if (!aliveToken()) throw std::logic_error("a notifier was used after its provider was disposed");
    return element_->value();
  }

  // Replaces the state; listeners and watchers hear of it when it differs.
  void setState(S next) {
    if (!aliveToken()) return;
    try {
      element_->container().ensureFresh(*element_);
    } catch (...) {
    }
    element_->setValue(std::move(next));
  }

  // Wiring done by the provider's element.
  void bindElement(ValueElement<S>* element, Ref ref) {
    element_ = element;
    attach(std::move(ref), element->aliveToken());
  }
  void notifyStateChanged() { emitStateChanged(); }

 private:
  ValueElement<S>* element_ = nullptr;
};

// A synchronous notifier: build() gives the initial state and runs again
// whenever the provider is invalidated or something it watched changed; the
// same object is kept until the provider is disposed.
template <class S>
class Notifier : public NotifierCore<S> {
 public:
  virtual S build(Ref ref) = 0;
};

// An asynchronous notifier: build() is a task; the state is an AsyncValue<T>.
template <class T>
class AsyncNotifier : public NotifierCore<AsyncValue<T>> {
 public:
  using ValueType = T;
  virtual QCoro::Task<T> build(Ref ref) = 0;
};

// Gives access to the notifier object: `container.read(provider.notifier())`.
template <class P>
struct NotifierAccess {
  using Notifier = typename P::NotifierType;
  const P& provider;
  Notifier& notifierIn(ProviderContainer& container) const {
    auto& element = static_cast<typename P::Elem&>(container.elementFor(provider));
    try {
      container.ensureFresh(element);
    } catch (...) {
    }
    return element.notifier();
  }
};

namespace detail {

template <class N, class Base>
class NotifierElementBase : public Base {
 public:
  using Factory = std::function<std::unique_ptr<N>()>;
  NotifierElementBase(ProviderContainer& c, const ProviderBase& p, Factory factory)
      : Base(c, p), factory_(std::move(factory)) {}

  N& notifier() {
    if (!notifier_) notifier_ = std::shared_ptr<N>(factory_());
    return *notifier_;
  }

 protected:
  void onValueChanged() override {
    if (notifier_) notifier_->notifyStateChanged();
  }
  void releaseValue() override {
    Base::releaseValue();
    notifier_.reset();
  }

  Factory factory_;
  // Shared so that a pending build task can keep its object alive.
  std::shared_ptr<N> notifier_;
};

}  // namespace detail

template <class N, class Arg, class FamilyCreator>
class FamilyBase;

// Provider of a Notifier subclass N. The notifier is made by `factory`
// (default: `std::make_unique<N>()`); watching the provider gives its state.
template <class N>
class NotifierProvider : public ProviderBase {
 public:
  using NotifierType = N;
  using State = typename N::State;
  using Creator = std::function<std::unique_ptr<N>()>;

  explicit NotifierProvider(std::string name, Lifetime lifetime = Lifetime::keepAlive)
      : NotifierProvider(std::move(name), [] { return std::make_unique<N>(); }, lifetime) {}
  NotifierProvider(std::string name, Creator factory, Lifetime lifetime = Lifetime::keepAlive)
      : ProviderBase(std::move(name), lifetime), factory_(std::move(factory)) {}

  NotifierAccess<NotifierProvider> notifier() const { return {*this}; }

  std::unique_ptr<Element> createElement(ProviderContainer& container) const override {
    return std::make_unique<Elem>(container, *this, factory_);
  }
  Override overrideWith(Creator factory) const {
    return Override(this, [factory = std::move(factory)](ProviderContainer& c, const ProviderBase& p) {
      return std::unique_ptr<Element>(std::make_unique<Elem>(c, p, factory));
    });
  }

  class Elem : public detail::NotifierElementBase<N, ValueElement<State>> {
   public:
    using detail::NotifierElementBase<N, ValueElement<State>>::NotifierElementBase;

   protected:
    void performBuild(Ref ref) override {
      N& notifier = this->notifier();
      notifier.bindElement(this, ref);
      this->beginBuild();
      try {
        this->setBuilt(notifier.build(ref));
      } catch (...) {
        this->setBuildError(std::current_exception());
      }
    }
  };

 private:
  template <class, class, class>
  friend class FamilyBase;
  void joinFamily(const void* family, const void* argument) { setFamily(family, argument); }
  Creator factory_;
};

// Provider of an AsyncNotifier subclass N; its state is AsyncValue<T>.
template <class N>
class AsyncNotifierProvider : public ProviderBase {
 public:
  using NotifierType = N;
  using State = typename N::State;
  using Creator = std::function<std::unique_ptr<N>()>;

  explicit AsyncNotifierProvider(std::string name, Lifetime lifetime = Lifetime::keepAlive)
      : AsyncNotifierProvider(std::move(name), [] { return std::make_unique<N>(); }, lifetime) {}
  AsyncNotifierProvider(std::string name, Creator factory, Lifetime lifetime = Lifetime::keepAlive)
      : ProviderBase(std::move(name), lifetime), factory_(std::move(factory)) {}

  NotifierAccess<AsyncNotifierProvider> notifier() const { return {*this}; }

  std::unique_ptr<Element> createElement(ProviderContainer& container) const override {
    return std::make_unique<Elem>(container, *this, factory_);
  }
  Override overrideWith(Creator factory) const {
    return Override(this, [factory = std::move(factory)](ProviderContainer& c, const ProviderBase& p) {
      return std::unique_ptr<Element>(std::make_unique<Elem>(c, p, factory));
    });
  }

  class Elem : public detail::NotifierElementBase<N, detail::AsyncElement<typename N::ValueType>> {
   public:
    using detail::NotifierElementBase<N, detail::AsyncElement<typename N::ValueType>>::NotifierElementBase;

   protected:
    QCoro::Task<typename N::ValueType> startTask(Ref ref, std::shared_ptr<const void>& owner) override {
      N& notifier = this->notifier();
      notifier.bindElement(this, ref);
      owner = this->notifier_;
      return notifier.build(std::move(ref));
    }
  };

 private:
  template <class, class, class>
  friend class FamilyBase;
  void joinFamily(const void* family, const void* argument) { setFamily(family, argument); }
  Creator factory_;
};

// A family of notifier providers: the notifier is built from the argument,
// by default with `std::make_unique<N>(arg)`.
template <class N, class Arg>
class NotifierProviderFamily
    : public FamilyBase<NotifierProvider<N>, Arg, std::function<std::unique_ptr<N>(const Arg&)>> {
  using Base = FamilyBase<NotifierProvider<N>, Arg, std::function<std::unique_ptr<N>(const Arg&)>>;

 public:
  explicit NotifierProviderFamily(std::string name, Lifetime lifetime = Lifetime::keepAlive)
      : Base(std::move(name), [](const Arg& arg) { return std::make_unique<N>(arg); }, lifetime) {}
  NotifierProviderFamily(std::string name, std::function<std::unique_ptr<N>(const Arg&)> factory,
                         Lifetime lifetime = Lifetime::keepAlive)
      : Base(std::move(name), std::move(factory), lifetime) {}
};

}  // namespace orvanta::state
