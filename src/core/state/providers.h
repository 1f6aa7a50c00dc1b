#pragma once

// Plain and future providers, and families of providers keyed by an argument.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <QCoroTask>

#include "core/state/async_value.h"
#include "core/state/provider_container.h"

namespace orvanta::state {

template <class Member, class Arg, class FamilyCreator>
class FamilyBase;

// A value computed by `create(ref)` on first read and kept until invalidated
// (or, with Lifetime::autoDispose, until nothing observes it). A throwing
// creator makes every read rethrow until the provider is invalidated.
template <class T>
class Provider : public ProviderBase {
 public:
  using State = T;
  using Creator = std::function<T(Ref)>;

  Provider(std::string name, Creator create, Lifetime lifetime = Lifetime::keepAlive)
      : ProviderBase(std::move(name), lifetime), create_(std::move(create)) {}

  std::unique_ptr<Element> createElement(ProviderContainer& container) const override {
    return std::make_unique<Elem>(container, *this, create_);
  }

  Override overrideWith(Creator create) const {
    return Override(this, [create = std::move(create)](ProviderContainer& c, const ProviderBase& p) {
      return std::unique_ptr<Element>(std::make_unique<Elem>(c, p, create));
    });
  }
  Override overrideWithValue(T value) const {
    return overrideWith([value = std::move(value)](Ref) { return value; });
  }

  class Elem : public ValueElement<T> {
   public:
    Elem(ProviderContainer& c, const ProviderBase& p, Creator create)
        : ValueElement<T>(c, p), create_(std::move(create)) {}

   protected:
    void performBuild(Ref ref) override {
      this->beginBuild();
      try {
        this->setBuilt(create_(ref));
      } catch (...) {
        this->setBuildError(std::current_exception());
      }
    }

   private:
    Creator create_;
  };

 protected:
  template <class, class, class>
  friend class FamilyBase;
  void joinFamily(const void* family, const void* argument) { setFamily(family, argument); }

 private:
  Creator create_;
};

namespace detail {

// The element of every asynchronous provider: holds an AsyncValue<T>, starts
// a task on each build and takes its outcome only if that build is still the
// current one.
template <class T>
class AsyncElement : public ValueElement<AsyncValue<T>> {
 public:
  using ValueElement<AsyncValue<T>>::ValueElement;

 protected:
  // Starts the build's task. `owner` must be set to whatever the task's
  // coroutine lives in (a lambda's closure, a notifier object): it is kept
  // alive until the task ends, even if the element goes away first.
  virtual QCoro::Task<T> startTask(Ref ref, std::shared_ptr<const void>& owner) = 0;

  void performBuild(Ref ref) override {
    this->beginBuild();
    const AsyncValue<T>* before = this->previous();
    AsyncValue<T> loading = before ? AsyncValue<T>::loading().withPrevious(*before) : AsyncValue<T>::loading();
    this->setBuilt(loading);
    std::weak_ptr<BuildState> build = ref.buildState();
    try {
      std::shared_ptr<const void> owner;
      auto task = startTask(ref, owner);
      drive(std::move(task), build, std::move(owner));
    } catch (...) {
      this->setBuilt(AsyncValue<T>::error(std::current_exception()).withPrevious(loading));
    }
  }

 private:
  // Awaits the task and stores its outcome. Holds no pointer that can
  // dangle: the element is reached through the build, which is cleared when
  // the build is superseded or the element disposed.
  static QCoro::Task<> drive(QCoro::Task<T> task, std::weak_ptr<BuildState> build,
                             std::shared_ptr<const void> owner) {
    AsyncValue<T> outcome;
    try {
      outcome = AsyncValue<T>::data(co_await std::move(task));
    } catch (...) {
      outcome = AsyncValue<T>::error(std::current_exception());
    }
    owner.reset();
    auto state = build.lock();
    if (!state || !state->element) co_return;
    auto* element = static_cast<AsyncElement*>(state->element);
    if (const auto* current = element->peek()) outcome = outcome.withPrevious(*current);
    element->setValue(std::move(outcome));
  }
};

}  // namespace detail

// An asynchronous value: `create(ref)` returns a QCoro task; the provider's
// value is an AsyncValue<T> that is loading until the task ends. Take
// coroutine parameters by value (a Ref is cheap to copy).
template <class T>
class FutureProvider : public ProviderBase {
 public:
  using State = AsyncValue<T>;
  using Creator = std::function<QCoro::Task<T>(Ref)>;

  FutureProvider(std::string name, Creator create, Lifetime lifetime = Lifetime::keepAlive)
      : ProviderBase(std::move(name), lifetime), create_(std::move(create)) {}

  std::unique_ptr<Element> createElement(ProviderContainer& container) const override {
    return std::make_unique<Elem>(container, *this, create_);
  }

  Override overrideWith(Creator create) const {
    return Override(this, [create = std::move(create)](ProviderContainer& c, const ProviderBase& p) {
      return std::unique_ptr<Element>(std::make_unique<Elem>(c, p, create));
    });
  }

  class Elem : public detail::AsyncElement<T> {
   public:
    Elem(ProviderContainer& c, const ProviderBase& p, Creator create)
        : detail::AsyncElement<T>(c, p), create_(std::make_shared<const Creator>(std::move(create))) {}

   protected:
    QCoro::Task<T> startTask(Ref ref, std::shared_ptr<const void>& owner) override {
      // A coroutine lambda's captures live in its closure, which must
      // outlive the task.
      owner = create_;
      return (*create_)(std::move(ref));
    }

   private:
    std::shared_ptr<const Creator> create_;
  };

 protected:
  template <class, class, class>
  friend class FamilyBase;
  void joinFamily(const void* family, const void* argument) { setFamily(family, argument); }

 private:
  Creator create_;
};

// A family: one provider per argument, created on first use. `Arg` needs an
// ordering (`<`), e.g. a defaulted `operator<=>`. Overriding the family
// overrides every member; overriding `family(arg)` overrides one.
template <class Member, class Arg, class FamilyCreator>
class FamilyBase {
 public:
  FamilyBase(std::string name, FamilyCreator create, Lifetime lifetime)
      : name_(std::move(name)), create_(std::move(create)), lifetime_(lifetime) {}
  FamilyBase(const FamilyBase&) = delete;
  FamilyBase& operator=(const FamilyBase&) = delete;

  // The provider for `arg` (the same object for equal arguments).
  const Member& operator()(const Arg& arg) const {
    auto it = members_.find(arg);
    if (it == members_.end()) {
      it = members_.emplace(arg, nullptr).first;
      it->second = std::make_unique<Member>(name_, bind(create_, it->first), lifetime_);
      it->second->joinFamily(this, &it->first);
    }
    return *it->second;
  }

  const std::string& name() const { return name_; }
  // What members name as their family (ProviderContainer::invalidateFamily).
  const void* id() const { return this; }

  // Replaces the creator of every member.
  Override overrideWith(FamilyCreator create) const {
    return Override(this, [create = std::move(create)](ProviderContainer& c, const ProviderBase& p) {
      const Arg& arg = *static_cast<const Arg*>(p.familyArgument());
      return static_cast<const Member&>(p).overrideWith(bind(create, arg)).create(c, p);
    });
  }

 private:
  static typename Member::Creator bind(const FamilyCreator& create, const Arg& arg) {
    if constexpr (std::is_invocable_v<const FamilyCreator&, Ref, const Arg&>) {
      return [create, arg](Ref ref) { return create(std::move(ref), arg); };
    } else {
      return [create, arg] { return create(arg); };
    }
  }

  std::string name_;
  FamilyCreator create_;
  Lifetime lifetime_;
  mutable std::map<Arg, std::unique_ptr<Member>> members_;
};

// `ProviderFamily<Weather, CityId> weatherProvider{"weatherProvider",
//     [](Ref ref, const CityId& id) { ... }};` then `read(weatherProvider(id))`.
template <class T, class Arg>
class ProviderFamily : public FamilyBase<Provider<T>, Arg, std::function<T(Ref, const Arg&)>> {
  using Base = FamilyBase<Provider<T>, Arg, std::function<T(Ref, const Arg&)>>;

 public:
  ProviderFamily(std::string name, std::function<T(Ref, const Arg&)> create, Lifetime lifetime = Lifetime::keepAlive)
      : Base(std::move(name), std::move(create), lifetime) {}
};

// A family of future providers; the creator takes the argument by value, as
// coroutine parameters must outlive the first suspension.
template <class T, class Arg>
class FutureProviderFamily : public FamilyBase<FutureProvider<T>, Arg, std::function<QCoro::Task<T>(Ref, Arg)>> {
  using Base = FamilyBase<FutureProvider<T>, Arg, std::function<QCoro::Task<T>(Ref, Arg)>>;

 public:
  FutureProviderFamily(std::string name, std::function<QCoro::Task<T>(Ref, Arg)> create,
                       Lifetime lifetime = Lifetime::keepAlive)
      : Base(std::move(name), std::move(create), lifetime) {}
};

}  // namespace orvanta::state
