/*
 * Turns method calls from the channel into calls on the adhan player and the player's answers into
 * replies. Each branch matches the method name, has the protocol functions read the arguments,
 * acts on the player and returns at once. The handler keeps no state of its own; what is playing,
 * paused or scheduled is held by the player. Arguments are checked before the player is touched,
 * so a call refused here changes nothing.
 */
#include "runner/core/adhan/adhan_call_handler.h"

#include "runner/core/adhan/adhan_protocol.h"

namespace orvanta::runner {

namespace protocol = adhan_protocol;
namespace method = adhan_protocol::method;
using channels::EncodableValue;
using channels::MethodReply;

namespace {

// A test or preview the user asked for that found nothing to play is
// reported, so the user is not left waiting for a sound that never comes.
MethodReply startReply(StartOutcome outcome) {
  // Every outcome but NoSound counts as success.
  return outcome == StartOutcome::NoSound ? protocol::noSoundReply() : MethodReply::success();
}

}  // namespace

// The player and the callback are used only during the call. raiseWindow may be empty.
MethodReply handleAdhanCall(const channels::MethodCall& call, AdhanPlayer& player,
                            const std::function<void()>& raiseWindow) {
  const std::string& m = call.method;
  const EncodableValue& args = call.arguments;

  if (m == method::kSetSchedule) {
    auto schedule = protocol::readSetSchedule(args);
    // Returning here leaves the schedule set earlier in place.
    if (!schedule) return protocol::invalidScheduleReply();
    player.setSchedule(std::move(schedule->events), std::move(schedule->clock));
    return MethodReply::success();
  }
  if (m == method::kSetAudioMode) {
    if (auto mode = protocol::readSetAudioMode(args)) {
      player.setAudioMode(std::move(mode->mode), mode->until);
      return MethodReply::success();
    }
    // Unreadable arguments get the same reply as an unknown method, so the caller cannot tell the
    // two apart. Stopping and pausing the active adhan answer likewise.
    return MethodReply::notImplemented();
  }
  if (m == method::kPreview) {
    auto p = protocol::readPreview(args);
    if (!p) return protocol::invalidPreviewReply();
    return startReply(player.preview(std::move(p->sounds), std::move(p->title), std::move(p->body), p->volume));
  }
  if (m == method::kPlayTestAdhan) {
    auto p = protocol::readPlayTest(args);
    if (!p) return protocol::invalidTestReply();
    return startReply(player.playTest(std::move(p->sounds), std::move(p->title), std::move(p->body), p->volume,
                                      p->showNotification));
  }
  if (m == method::kActiveAdhan) {
    const auto& active = player.activeAdhan();
    // With no active adhan the reply is still a success, but with an empty value.
    return MethodReply::success(active ? protocol::activeAdhanValue(*active, player.paused()) : EncodableValue());
  }
  if (m == method::kShowAdhanWindow) {
    // Calling an empty std::function throws, hence the second test. The reply is a success even
    // when no window is raised.
    if (player.activeAdhan() && raiseWindow) raiseWindow();
    return MethodReply::success();
  }
  if (m == method::kStopActiveAdhan) {
    if (auto key = protocol::readActiveAdhanKey(args)) {
      player.stopActiveAdhan(key->id, key->at);
      return MethodReply::success();
    }
    return MethodReply::notImplemented();
  }
  if (m == method::kPauseActiveAdhan) {
    if (auto key = protocol::readActiveAdhanKey(args)) {
      // The wanted state comes with the call, so this one method both pauses and resumes.
      player.pauseActiveAdhan(key->id, key->at, key->paused);
      return MethodReply::success();
    }
    return MethodReply::notImplemented();
  }
  if (m == method::kStop) {
    player.stop();
    return MethodReply::success();
  }
  if (m == method::kStopPrayer) {
    player.stopPrayer(protocol::readStopPrayer(args));
    return MethodReply::success();
  }
  if (m == method::kPreviewVolume) {
    player.setPreviewVolume(protocol::readPreviewVolume(args));
    return MethodReply::success();
  }
  if (m == method::kProgress) {
    const auto progress = player.progress();
    // No progress to report is a success without a value, not an error.
    if (!progress) return MethodReply::success();
    return MethodReply::success(protocol::progressValue(progress->positionMs, progress->durationMs));
  }
  if (m == method::kSeek) {
    player.seek(protocol::readSeekPosition(args));
    return MethodReply::success();
  }
  if (m == method::kHasRaw) {
    return MethodReply::success(protocol::stringListValue(player.existingRaw(protocol::readHasRawNames(args))));
  }
  if (m == method::kIsPlaying) return MethodReply::success(EncodableValue(player.playing()));
  // Reached only when no name above matched, so a new method needs its branch before this line.
  return MethodReply::notImplemented();
}

}  // namespace orvanta::runner
