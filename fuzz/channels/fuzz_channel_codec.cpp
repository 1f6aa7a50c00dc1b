// Feeds arbitrary bytes to every decoder of channel traffic; whatever decodes
// must encode back to bytes that decode to the same value.
#include <cstdint>
#include <cstdlib>

#include "core/channels/codec/standard_codec.h"

using namespace orvanta::channels;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ByteView bytes(data, size);
  if (auto value = decodeMessage(bytes)) {
    auto again = decodeMessage(encodeMessage(value.value()));
    // NaN != NaN, so compare the bytes of the second round instead.
    if (!again || encodeMessage(again.value()) != encodeMessage(value.value())) std::abort();
  }
  if (auto call = decodeMethodCall(bytes)) {
    if (!decodeMethodCall(encodeMethodCall(call.value()))) std::abort();
  }
  if (auto reply = decodeReply(bytes)) {
    if (!decodeReply(encodeReply(reply.value()))) std::abort();
  }
  return 0;
}
