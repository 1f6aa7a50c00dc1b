#pragma once
// Cooperative cancellation flags. Tokens are shared (std::shared_ptr) because a
// joined token keeps its members and outlives the callers that handed them in.
// Not thread-safe: each token belongs to one thread.
#include <memory>
#include <vector>

namespace tilevane {

class CancellationToken {
 public:
  virtual ~CancellationToken() = default;

  void cancel() { cancelled_ = true; }
  virtual bool isCancelled() const { return cancelled_; }

  // One shared token that nobody cancels: stands for a caller that never
  // cancels. cancel() on it is ignored.
  static std::shared_ptr<CancellationToken> none();

 protected:
  bool cancelled_ = false;
};

// The token of a shared task: cancelled by its own cancel(), or once it has
// members and every one of them reports cancelled. Members are asked through
// their own isCancelled(), so joined tokens nest.
class JoinedCancellationToken : public CancellationToken {
 public:
  void add(std::shared_ptr<CancellationToken> member);
  bool isCancelled() const override;
  std::size_t memberCount() const { return members_.size(); }

 private:
  std::vector<std::shared_ptr<CancellationToken>> members_;
};

}  // namespace tilevane
