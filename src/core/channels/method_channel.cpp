#include "core/channels/method_channel.h"

#include <coroutine>
#include <optional>

namespace orvanta::channels {

namespace {

struct ReplyAwaiter {
  struct State {
    std::optional<MethodReply> reply;
    std::coroutine_handle<> waiting;
  };

  BasicMethodChannel& channel;
  std::string method;
  EncodableValue arguments;
  std::shared_ptr<State> state = std::make_shared<State>();

  bool await_ready() const noexcept { return false; }

  bool await_suspend(std::coroutine_handle<> handle) {
    auto state = this->state;
    channel.invokeMethod(method, arguments, [state](MethodReply reply) {
      state->reply = std::move(reply);
      if (auto waiting = std::exchange(state->waiting, {})) waiting.resume();
    });
    // A messenger may answer at once; then carry on without suspending.
    if (state->reply) return false;
    state->waiting = handle;
    return true;
  }

  MethodReply await_resume() { return std::move(*state->reply); }
};

}  // namespace

QCoro::Task<MethodReply> MethodChannel::invokeMethod(std::string method, EncodableValue arguments) {
  // A named awaiter: g++ 12 mishandles the lifetime of awaiter temporaries
  // holding non-trivial members inside co_await expressions.
  ReplyAwaiter awaiter{*this, std::move(method), std::move(arguments)};
  MethodReply reply = co_await awaiter;
  co_return reply;
}

}  // namespace orvanta::channels
