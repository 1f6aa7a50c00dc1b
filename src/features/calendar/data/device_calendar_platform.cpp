/*
 * Asks the host for calendars and read access over one channel and turns its loosely typed replies
 * into plain values. A failed reply is thrown as an error before its result is looked at; a
 * successful one is read leniently, with wrong types becoming empty or false.
 */
#include "features/calendar/data/device_calendar_platform.h"

namespace orvanta {
namespace {

// Other failures keep the peer's own code, and the message names the method that failed.
void throwUnlessSuccess(const channels::MethodReply& reply, const char* method) {
  if (reply.isSuccess()) return;
  if (reply.isNotImplemented()) {
    throw DeviceCalendarError("not_implemented", std::string("device calendar: no handler for ") + method);
  }
  throw DeviceCalendarError(reply.code, "device calendar: " + std::string(method) + " failed: " + reply.message);
}

// A value that is not a string reads as empty, just like a missing key.
std::string textOf(const channels::EncodableMap& map, const char* key) {
  const channels::EncodableValue* value = map.find(key);
  const std::string* text = value ? value->asString() : nullptr;
  return text ? *text : std::string();
}

}  // namespace

QCoro::Task<std::vector<DeviceCalendar>> DeviceCalendarPlatform::calendars() {
  const channels::MethodReply reply = co_await channel_.invokeMethod("calendars");
  throwUnlessSuccess(reply, "calendars");
  std::vector<DeviceCalendar> out;
  if (const channels::EncodableList* list = reply.result.asList()) {
    for (const channels::EncodableValue& item : *list) {
      const channels::EncodableMap* map = item.asMap();
      if (!map) continue;
      out.push_back({textOf(*map, "account"), textOf(*map, "id"), textOf(*map, "name")});
    }
  }
  co_return out;
}

QCoro::Task<bool> DeviceCalendarPlatform::requestRead() {
  const channels::MethodReply reply = co_await channel_.invokeMethod("requestRead");
  throwUnlessSuccess(reply, "requestRead");
  const bool* granted = reply.result.asBool();
  co_return granted && *granted;
}

}  // namespace orvanta
