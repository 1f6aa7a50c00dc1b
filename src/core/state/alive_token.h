#pragma once

#include <memory>

namespace orvanta::state {

// A cheap, copyable answer to "is the thing I started from still alive?".
// Copy it into a local before an await and test it afterwards; it stays valid
// (and answers false) after its owner is gone, so testing it never touches
// freed memory.
class AliveToken {
 public:
  AliveToken() = default;  // a token that was never alive

  bool alive() const { return flag_ && *flag_; }
  explicit operator bool() const { return alive(); }

 private:
  friend class AliveFlag;
  explicit AliveToken(std::shared_ptr<const bool> flag) : flag_(std::move(flag)) {}
  std::shared_ptr<const bool> flag_;
};

// The owner's side of an AliveToken: alive until kill() or destruction.
class AliveFlag {
 public:
  AliveFlag() : flag_(std::make_shared<bool>(true)) {}
  ~AliveFlag() { kill(); }
  AliveFlag(const AliveFlag&) = delete;
  AliveFlag& operator=(const AliveFlag&) = delete;

  AliveToken token() const { return AliveToken(flag_); }
  bool alive() const { return *flag_; }
  void kill() { *flag_ = false; }

 private:
  std::shared_ptr<bool> flag_;
};

}  // namespace orvanta::state
