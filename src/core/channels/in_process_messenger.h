#pragma once

#include <map>
#include <memory>
#include <string>

#include <QObject>
#include <QPointer>

#include "core/channels/codec/binary_messenger.h"

namespace orvanta::channels {

// One end of an in-process link between the app and the host that runs in the
// same process (the Linux stand-in host). Messages and replies are never
// handled inside `send`: each is posted to the Qt event queue of the
// endpoint's thread, as a real engine delivers them on a later turn.
class InProcessEndpoint : public QObject, public BinaryMessenger {
  Q_OBJECT
 public:
  void send(const std::string& channel, ByteBuffer message, BinaryReplyHandler onReply = {}) override;
  void setMessageHandler(const std::string& channel, BinaryMessageHandler handler) override;

 private:
  friend class InProcessLink;
  explicit InProcessEndpoint(QObject* parent) : QObject(parent) {}
  void receive(const std::string& channel, ByteBuffer message, BinaryReplyHandler reply);

  QPointer<InProcessEndpoint> peer_;
  std::map<std::string, BinaryMessageHandler> handlers_;
};

// Two connected endpoints: what one sends, the other's handlers receive.
//
//   InProcessLink link;
//   MethodChannel app(link.appSide(), "ir.velloria/windows_tray");
//   MethodChannel host(link.hostSide(), "ir.velloria/windows_tray");
//   host.setMethodCallHandler(...);
//   auto reply = co_await app.invokeMethod("readWindowsVersion");
class InProcessLink : public QObject {
  Q_OBJECT
 public:
  explicit InProcessLink(QObject* parent = nullptr);
  InProcessEndpoint& appSide() { return *app_; }
  InProcessEndpoint& hostSide() { return *host_; }

 private:
  InProcessEndpoint* app_;
  InProcessEndpoint* host_;
};

}  // namespace orvanta::channels
