#pragma once

// Method channels for the app. Usage:
//
//   channels::InProcessLink link;                      // or any BinaryMessenger
//   channels::MethodChannel tray(link.appSide(), "ir.velloria/windows_tray");
//
//   // Calling the peer (from a QCoro coroutine):
//   channels::MethodReply r = co_await tray.invokeMethod("readWindowsVersion");
//   if (r.isSuccess()) { const auto* map = r.result.asMap(); ... }
//   else if (r.isError()) { r.code; r.message; }   // peer error, or "malformed_reply"
//   else { /* not implemented: no handler on the other side */ }
//
//   // Or with a callback:  tray.invokeMethod("m", args, [](MethodReply r) {...});
//   // Without an answer:   tray.notify("clockChanged");
//
//   // Answering calls from the peer:
//   tray.setMethodCallHandler([](const MethodCall& call, MethodResponder out) {
//     if (call.method == "clockChanged") return out.success();
//     out.notImplemented();
//   });
//
// Values: EncodableValue (core/channels/codec/encodable_value.h); build
// integers with EncodableValue::integer() and maps with EncodableMap, which
// keeps insertion order. Replies always arrive on a later turn of the event
// loop when the messenger is an InProcessEndpoint.

#include <QCoro/QCoroTask>

#include "core/channels/codec/method_channel.h"

namespace orvanta::channels {

class MethodChannel : public BasicMethodChannel {
 public:
  using BasicMethodChannel::BasicMethodChannel;
  using BasicMethodChannel::invokeMethod;

  // Sends a call and completes with the peer's answer. The messenger must
  // stay alive until the answer has arrived.
  QCoro::Task<MethodReply> invokeMethod(std::string method, EncodableValue arguments = {});
};

}  // namespace orvanta::channels
