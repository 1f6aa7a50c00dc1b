#pragma once
// A stable identity for objects that drawing caches are keyed by. Each
// identity has a serial number that is never reused in the process and a
// liveness token: side tables keep only a weak reference to the token, so an
// entry is known to be dead once its key object is gone, even if another
// object later takes the same address. Copying an object gives the copy an
// identity of its own (a clone is another key).
#include <atomic>
#include <cstdint>
#include <memory>

namespace tilevane {

class ObjectIdentity {
 public:
  ObjectIdentity() : serial_(next()), alive_(std::make_shared<const char>(0)) {}
  ObjectIdentity(const ObjectIdentity&) : ObjectIdentity() {}
  ObjectIdentity& operator=(const ObjectIdentity&) { return *this; }

  std::uint64_t serial() const { return serial_; }
  std::weak_ptr<const char> token() const { return alive_; }

 private:
  static std::uint64_t next() {
    static std::atomic<std::uint64_t> counter{1};
    return counter.fetch_add(1, std::memory_order_relaxed);
  }
  std::uint64_t serial_;
  std::shared_ptr<const char> alive_;
};

}  // namespace tilevane
