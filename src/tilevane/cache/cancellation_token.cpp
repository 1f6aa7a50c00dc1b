/*
 * Supplies the token that never reports cancelled and the joined token, which asks its members
 * afresh on each call.
 */
#include "tilevane/cache/cancellation_token.h"

namespace tilevane {

namespace {
class NeverCancelledToken final : public CancellationToken {
 public:
  bool isCancelled() const override { return false; }
};
}  // namespace

std::shared_ptr<CancellationToken> CancellationToken::none() {
  static const std::shared_ptr<CancellationToken> token = std::make_shared<NeverCancelledToken>();
  return token;
}

void JoinedCancellationToken::add(std::shared_ptr<CancellationToken> member) {
  // A null member becomes the uncancellable token, so the joined token can then only be cancelled
  // by its own cancel().
  members_.push_back(member ? std::move(member) : CancellationToken::none());
}

bool JoinedCancellationToken::isCancelled() const {
  if (cancelled_) return true;
  if (members_.empty()) return false;
  for (const auto& m : members_) {
    if (!m->isCancelled()) return false;
  }
  return true;
}

}  // namespace tilevane
