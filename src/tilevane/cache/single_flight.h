#pragma once
// Joins concurrent requests for one key into one running task. The task sees
// a joined token that is cancelled only when every joiner cancelled; a joiner
// without a token keeps it alive. Every joiner gets the shared result, even
// one that cancelled. Not thread-safe.
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>

#include "tilevane/cache/cancellation_token.h"
#include "tilevane/cache/shared_future.h"

namespace tilevane {

template <typename K, typename V, typename Hash = std::hash<K>>
class SingleFlight {
 public:
  using Task = std::function<QCoro::Task<V>(std::shared_ptr<JoinedCancellationToken>)>;

  SharedFuture<V> run(const K& key, const Task& task, std::shared_ptr<CancellationToken> cancellation = nullptr) {
    if (!cancellation) cancellation = CancellationToken::none();
    if (auto it = flights_.find(key); it != flights_.end()) {
      it->second->token->add(std::move(cancellation));
      return it->second->future;
    }
    auto flight = std::make_shared<Flight>();
    flight->token = std::make_shared<JoinedCancellationToken>();
    flight->token->add(std::move(cancellation));
    SharedPromise<V> promise;
    flight->future = promise.future();
    flights_.emplace(key, flight);
    // The entry goes as soon as the result is set, before any waiter resumes,
    // so a waiter that runs again starts a new flight.
    std::weak_ptr<Flight> weak = flight;
    flight->future.onReady([this, key, weak, alive = std::weak_ptr<int>(alive_)] {
      if (alive.expired()) return;
      auto it = flights_.find(key);
      if (it != flights_.end() && it->second == weak.lock()) flights_.erase(it);
    });
    // The callable lives as long as its task: a coroutine lambda keeps its
    // captures in the lambda object.
    auto callable = std::make_shared<const Task>(task);
    completeFrom((*callable)(flight->token), std::move(promise), callable);
    return flight->future;
  }

  // Forgets every flight; running tasks go on and their completion finds no
  // entry.
  void clear() { flights_.clear(); }

  bool contains(const K& key) const { return flights_.count(key) != 0; }
  std::size_t size() const { return flights_.size(); }

 private:
  struct Flight {
    SharedFuture<V> future;
    std::shared_ptr<JoinedCancellationToken> token;
  };

  std::unordered_map<K, std::shared_ptr<Flight>, Hash> flights_;
  // Lets a completion that runs after the owner is gone do nothing.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tilevane
