#pragma once
// A side table keyed by ObjectIdentity whose entries live as long as their
// key objects: an entry whose key is gone is never returned and is swept out
// when the table has grown since the last sweep. Not synchronised: each
// thread keeps its own tables.
#include <cstddef>
#include <memory>
#include <unordered_map>

#include "tilevane/core/object_identity.h"

namespace tilevane {

template <typename V>
class WeakSideTable {
 public:
  // The value stored for `key`, nullptr when there is none.
  V* find(const ObjectIdentity& key) {
    auto it = slots_.find(key.serial());
    if (it == slots_.end()) return nullptr;
    if (it->second.alive.expired()) {
      slots_.erase(it);
      return nullptr;
    }
    return &it->second.value;
  }

  // The value for `key`, made with V() when missing.
  V& operator[](const ObjectIdentity& key) {
    if (V* existing = find(key)) return *existing;
    sweepWhenGrown();
    return slots_.emplace(key.serial(), Slot{key.token(), V()}).first->second.value;
  }

  void set(const ObjectIdentity& key, V value) { (*this)[key] = std::move(value); }

  // Live and not yet swept entries.
  std::size_t size() const { return slots_.size(); }

  void sweep() {
    for (auto it = slots_.begin(); it != slots_.end();) {
      it = it->second.alive.expired() ? slots_.erase(it) : std::next(it);
    }
    sizeAfterSweep_ = slots_.size();
  }

 private:
  struct Slot {
    std::weak_ptr<const char> alive;
    V value;
  };
  // Amortised: a table twice as large as after the last sweep is swept
  // before it grows further, so dead entries never outnumber live ones by
  // much.
  void sweepWhenGrown() {
    if (slots_.size() >= 2 * sizeAfterSweep_ + 16) sweep();
  }
  std::unordered_map<std::uint64_t, Slot> slots_;
  std::size_t sizeAfterSweep_ = 0;
};

}  // namespace tilevane
