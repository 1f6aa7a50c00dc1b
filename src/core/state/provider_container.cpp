/*
 * Keeps a graph of lazily computed values current: elements are created on first use, built when
 * read while stale, and invalidated together with their watchers. Invalidation ends the old build
 * and queues observed elements; drain() rebuilds them, and each rebuild registers its watches
 * anew. Builds nest when one reads another, so buildDepth_ holds back queued rebuilds and listener
 * calls until the outermost build has ended. Auto-dispose elements without observers are released
 * on a later event-loop turn.
 */
#include "core/state/provider_container.h"

#include <algorithm>

#include <QDebug>
#include <QMetaObject>

#include "core/diagnostics/exception_text.h"

namespace orvanta::state {

void Element::notifyDependents() {
  // Invalidating a watcher removes its edges from this element, so collect
  // first and invalidate afterwards.
  std::vector<Element*> stale;
  for (const auto& edge : dependents_) {
    // Stays true when the edge has no comparison or the comparison throws, so a failing selector
    // causes a rebuild rather than a missed change.
    bool changed = true;
    if (edge.changed) container_->guarded(*this, [&] { changed = edge.changed(); });
    if (changed && std::find(stale.begin(), stale.end(), edge.dependent) == stale.end()) {
      stale.push_back(edge.dependent);
    }
  }
  for (Element* dependent : stale) container_->invalidateElement(*dependent);
}

void Element::addListenerCount(int delta) {
  listenerCount_ += delta;
  if (!hasObservers()) container_->scheduleDisposalCheck(*this);
}

detail::BuildState& Ref::live() const {
  // endBuild() clears `element`, while the shared BuildState itself lives as long as any Ref copy,
  // so this test is valid after disposal too.
  if (!build_->element) {
    throw DeadRefError("a provider's Ref was used after its build was invalidated or the provider disposed");
  }
  return *build_;
}

void Ref::onDispose(std::function<void()> hook) const { live().disposeHooks.push_back(std::move(hook)); }

void Ref::invalidateSelf() const {
  auto& state = live();
  // During this provider's own build this only sets a flag, and rebuild() acts on it once the
  // build has finished.
  state.container->invalidateElement(*state.element);
  state.container->drain();
}

void Ref::invalidate(const ProviderBase& provider) const { live().container->invalidate(provider); }

ProviderContainer::ProviderContainer(std::vector<Override> overrides) : overrides_(std::move(overrides)) {}

ProviderContainer::~ProviderContainer() {
  // From here on invalidation, draining and disposal checks return at once, and elementFor()
  // refuses to create elements.
  tearingDown_ = true;
  // Dispose watchers before what they watch, so a disposal hook may still
  // rely on its dependencies being intact.
  while (!elements_.empty()) {
    std::vector<const ProviderBase*> leaves;
    for (const auto& [key, element] : elements_) {
      // Disposing a leaf removes its edges from what it watched. If A watches B, the first round
      // disposes A and the second B.
      if (element->dependents_.empty()) leaves.push_back(key);
    }
    if (leaves.empty()) {  // cannot happen without a cycle; dispose the rest anyway
      for (const auto& entry : elements_) leaves.push_back(entry.first);
    }
    for (const auto* key : leaves) {
      auto it = elements_.find(key);
      if (it == elements_.end()) continue;
      dispose(*it->second);
      elements_.erase(key);
    }
  }
}

Element& ProviderContainer::elementFor(const ProviderBase& provider) {
  if (auto it = elements_.find(&provider); it != elements_.end()) return *it->second;
  if (tearingDown_) throw std::logic_error("provider " + provider.name() + " read while its container is torn down");
  std::unique_ptr<Element> element;
  // An override of this very provider wins over one of its family; among several with the same
  // target, the first in the list wins.
  for (const auto& override : overrides_) {
    if (override.target() == &provider) {
      element = override.create(*this, provider);
      break;
    }
  }
  if (!element && provider.family()) {
    for (const auto& override : overrides_) {
      if (override.target() == provider.family()) {
        element = override.create(*this, provider);
        break;
      }
    }
  }
  if (!element) element = provider.createElement(*this);
  Element& result = *element;
  elements_.emplace(&provider, std::move(element));
  // A value read once and never observed is released on the next turn.
  scheduleDisposalCheck(result);
  return result;
}

void ProviderContainer::ensureFresh(Element& element) {
  // Being asked for a value while still computing it means the request came from the element's own
  // build, directly or through others.
  if (element.building_) {
    throw CircularDependencyError("provider " + element.provider().name() + " depends on itself");
  }
  if (element.dirty_) rebuild(element);
}

void ProviderContainer::rebuild(Element& element) {
  auto state = std::make_shared<detail::BuildState>();
  state->element = &element;
  state->container = this;
  // Must be in place before performBuild(), whose watches and hooks are recorded through this
  // state.
  element.build_ = state;
  element.building_ = true;
  ++buildDepth_;
  element.performBuild(Ref(state));
  // Lowered before finishBuild(), so an outermost build tells its listeners directly while a
  // nested one defers them. An exception from performBuild() would skip this line, hence its
  // no-throw rule.
  --buildDepth_;
  element.building_ = false;
  element.dirty_ = false;
  element.finishBuild();
  if (element.invalidateAfterBuild_) {
    element.invalidateAfterBuild_ = false;
    invalidateElement(element);
  }
  drain();
  runDeferredCalls();
}

void ProviderContainer::endBuild(Element& element) {
  auto state = std::move(element.build_);
  element.build_.reset();
  if (state) {
    // The Ref dies before the hooks run: a hook that uses it gets DeadRefError, which guarded()
    // reports before going on to the next hook.
    state->element = nullptr;
    state->alive.kill();
  }
  for (Element* dependency : element.dependencies_) {
    auto& edges = dependency->dependents_;
    edges.erase(std::remove_if(edges.begin(), edges.end(),
                               [&](const Element::DependentEdge& e) { return e.dependent == &element; }),
                edges.end());
    // A dependency often loses its last watcher only until that watcher rebuilds; the check is
    // delayed, so it survives if watched again by then.
    if (!dependency->hasObservers()) scheduleDisposalCheck(*dependency);
  }
  element.dependencies_.clear();
  if (state) {
    auto hooks = std::move(state->disposeHooks);
    for (auto& hook : hooks) guarded(element, hook);
  }
}

void ProviderContainer::invalidateElement(Element& element) {
  if (element.disposed_ || tearingDown_) return;
  if (element.building_) {
    element.invalidateAfterBuild_ = true;
    return;
  }
  if (!element.dirty_) {
    element.dirty_ = true;
    endBuild(element);
  }
  // Copied first because each recursive call erases the dependent's edge from dependents_.
  std::vector<Element*> dependents;
  for (const auto& edge : element.dependents_) {
    if (std::find(dependents.begin(), dependents.end(), edge.dependent) == dependents.end()) {
      dependents.push_back(edge.dependent);
    }
  }
  for (Element* dependent : dependents) invalidateElement(*dependent);
  // Invalidated watchers have dropped their edges by now. If a listened-to A watches B,
  // invalidating B queues A alone, and B is rebuilt when A's build watches it.
  if (element.hasObservers()) refreshQueue_.push_back(&element.provider());
}

void ProviderContainer::invalidate(const ProviderBase& provider) {
  auto it = elements_.find(&provider);
  if (it == elements_.end()) return;
  invalidateElement(*it->second);
  drain();
}

void ProviderContainer::invalidateFamily(const void* family) {
  std::vector<Element*> members;
  for (const auto& [provider, element] : elements_) {
    if (provider->family() == family) members.push_back(element.get());
  }
  // All members go stale before the single drain, so a watcher of two members rebuilds once, not
  // twice.
  for (Element* member : members) invalidateElement(*member);
  drain();
}

void ProviderContainer::addDependency(Element& dependent, Element& dependency, std::function<bool()> changed) {
  // Watching the same provider twice in a build adds two edges but one dependencies_ entry;
  // endBuild() removes both edges.
  dependency.dependents_.push_back({&dependent, std::move(changed)});
  dependent.dependencies_.insert(&dependency);
}

void ProviderContainer::whenNotBuilding(AliveToken alive, std::function<void()> call) {
  if (buildDepth_ == 0) {
    call();
    return;
  }
  deferredCalls_.emplace_back(std::move(alive), std::move(call));
}

void ProviderContainer::runDeferredCalls() {
  // A call may start builds that defer more calls: keep going until none is left.
  while (buildDepth_ == 0 && !deferredCalls_.empty()) {
    // The batch is moved out because a call may append to deferredCalls_ while this loop runs.
    auto calls = std::move(deferredCalls_);
    deferredCalls_.clear();
    for (auto& [alive, call] : calls) {
      if (alive) call();
    }
  }
}

void ProviderContainer::drain() {
  // A nested call leaves its entries to the loop already running, or to the drain at the end of
  // the outermost build.
  if (draining_ || buildDepth_ > 0 || tearingDown_) return;
  draining_ = true;
  while (!refreshQueue_.empty()) {
    const auto* key = refreshQueue_.front();
    refreshQueue_.pop_front();
    auto it = elements_.find(key);
    if (it == elements_.end()) continue;
    Element& element = *it->second;
    // An entry may be outdated: queued twice, already rebuilt through a read, or no longer
    // observed. The queue holds provider keys, so a disposed element is simply not found.
    if (element.dirty_ && element.hasObservers() && !element.disposed_) rebuild(element);
  }
  draining_ = false;
}

void ProviderContainer::scheduleDisposalCheck(Element& element) {
  if (element.provider().lifetime() != Lifetime::autoDispose || tearingDown_) return;
  disposalCandidates_.insert(&element.provider());
  if (disposalCheckPosted_) return;
  disposalCheckPosted_ = true;
  // One posted call serves all candidates of the turn. With dispatcher_ as context, Qt drops it if
  // the container is destroyed first.
  QMetaObject::invokeMethod(&dispatcher_, [this] { runDisposalChecks(); }, Qt::QueuedConnection);
}

void ProviderContainer::runDisposalChecks() {
  // Disposing one value can leave what it watched unobserved: keep going
  // until nothing more is released this turn.
  while (!disposalCandidates_.empty()) {
    auto candidates = std::move(disposalCandidates_);
    disposalCandidates_.clear();
    for (const auto* key : candidates) {
      auto it = elements_.find(key);
      if (it == elements_.end()) continue;
      Element& element = *it->second;
      if (element.hasObservers() || element.building_) continue;
      dispose(element);
      elements_.erase(it);
    }
  }
  // Reset only after the loop, so candidates added by a disposal join this run instead of posting
  // another.
  disposalCheckPosted_ = false;
}

void ProviderContainer::dispose(Element& element) {
  if (element.disposed_) return;
  // Hooks run while the value still exists; tokens then turn false before releaseValue() destroys
  // what they guard.
  endBuild(element);
  element.disposed_ = true;
  element.alive_.kill();
  element.releaseValue();
}

void ProviderContainer::reportError(const Element& element, std::exception_ptr error) {
  // The handler replaces the console warning. It must not throw, since guarded() calls it from its
  // catch block.
  if (errorHandler_) {
    errorHandler_(element.provider().name(), error);
    return;
  }
  qWarning().noquote() << "state." << QString::fromStdString(element.provider().name()) << ":"
                       << QString::fromStdString(exceptionText(error));
}

}  // namespace orvanta::state
