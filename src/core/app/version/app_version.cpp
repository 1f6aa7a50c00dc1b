/*
 * Asks the native host for its version over a method channel and checks the answer field by field
 * before building an AppVersion. Each mismatch throws VersionReplyError inside the coroutine, so
 * the caller meets it when awaiting the task, not when calling the function.
 */
#include "core/app/version/app_version.h"

#include <limits>

#include "core/app/binding/app_binding.h"
#include "core/channels/method_channel.h"

namespace orvanta {

namespace {
constexpr const char* trayChannel = "ir.velloria/windows_tray";
}

// The messenger is held by reference across the co_await, so it must stay alive until the answer
// has arrived.
QCoro::Task<AppVersion> readWindowsVersion(channels::BinaryMessenger& messenger) {
  channels::MethodChannel channel(messenger, trayChannel);
  const channels::MethodReply reply = co_await channel.invokeMethod("version");
  if (reply.isNotImplemented()) throw VersionReplyError("the native host does not answer \"version\"");
  if (reply.isError()) throw VersionReplyError("version: " + reply.code + ": " + reply.message);
  const auto* map = reply.result.asMap();
  if (!map) throw VersionReplyError("version: the answer is not a map");
  const auto* name = map->find("name");
  if (!name || !name->asString()) throw VersionReplyError("version: \"name\" is missing or not a text");
  // Only a true integer of 32 bits; a double or a wider number is not a
  // build number.
  const auto* code = map->find("code");
  // Both integer widths are widened to 64 bits so that one range check serves them: 3000000000
  // sent as a 64-bit value is rejected instead of being cut by the int conversion below.
  std::optional<std::int64_t> number;
  if (code && code->is<std::int32_t>()) number = *code->get<std::int32_t>();
  if (code && code->is<std::int64_t>()) number = *code->get<std::int64_t>();
  if (!number || *number < std::numeric_limits<std::int32_t>::min() ||
      *number > std::numeric_limits<std::int32_t>::max()) {
    throw VersionReplyError("version: \"code\" is missing or not a 32-bit integer");
  }
  co_return AppVersion{int(*number), QString::fromStdString(*name->asString())};
}

QCoro::Task<AppVersion> readWindowsVersion() { return readWindowsVersion(AppBinding::instance().messenger()); }

}  // namespace orvanta
