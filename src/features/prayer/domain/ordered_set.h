#pragma once

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace orvanta {

// A set that remembers the order in which members were added (stored lists
// keep that order) but compares and hashes as a plain set.
template <class T>
class OrderedSet {
 public:
  OrderedSet() = default;
  OrderedSet(std::initializer_list<T> members) {
    for (const T& m : members) insert(m);
  }
  template <class It>
  OrderedSet(It first, It last) {
    for (; first != last; ++first) insert(*first);
  }

  // Adds at the end; false when already a member.
  bool insert(const T& member) {
    if (contains(member)) return false;
    members_.push_back(member);
    return true;
  }
  bool erase(const T& member) {
    const auto it = std::find(members_.begin(), members_.end(), member);
    if (it == members_.end()) return false;
    members_.erase(it);
    return true;
  }
  bool contains(const T& member) const {
    return std::find(members_.begin(), members_.end(), member) != members_.end();
  }

  bool empty() const { return members_.empty(); }
  std::size_t size() const { return members_.size(); }
  auto begin() const { return members_.begin(); }
  auto end() const { return members_.end(); }
  const std::vector<T>& inOrder() const { return members_; }
  std::vector<T> sorted() const {
    std::vector<T> out = members_;
    std::sort(out.begin(), out.end());
    return out;
  }

  friend bool operator==(const OrderedSet& a, const OrderedSet& b) {
    if (a.size() != b.size()) return false;
    return std::all_of(a.begin(), a.end(), [&](const T& m) { return b.contains(m); });
  }

 private:
  std::vector<T> members_;
};

}  // namespace orvanta
