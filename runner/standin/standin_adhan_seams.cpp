/*
 * Backs the adhan player's clock, local time, file, timer and sound seams with the standard
 * library and Qt. The sound device makes no sound: opening a clip reads its duration, and playback
 * is then worked out from a millisecond clock. Its methods share a mode, a stored position and the
 * clock reading of the last start, so the end of a clip shows when the status is asked for, not
 * through a callback.
 */
#include "runner/standin/standin_adhan_seams.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include <QFile>
#include <QFileInfo>
#include <QString>

#include "runner/standin/mp3_duration.h"

namespace orvanta::runner {
namespace {

// Sound files larger than this are no clip of ours; the device refuses them
// rather than reading them whole.
constexpr qint64 kMaxClipBytes = qint64{64} << 20;

QString fromU16(const std::u16string& path) {
  return QString::fromUtf16(path.data(), qsizetype(path.size()));
}

}  // namespace

std::int64_t SystemHostClock::nowMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

LocalFields SystemLocalTime::at(std::int64_t unixSeconds) const {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  localtime_r(&t, &local);
  // tm_wday counts Sunday as 0; here Sunday becomes 7 and Monday to Saturday stay 1 to 6.
  return LocalFields{local.tm_hour, local.tm_min, local.tm_sec, local.tm_wday == 0 ? 7 : local.tm_wday};
}

bool QtFileProbe::isRegularFile(const std::u16string& path) const { return QFileInfo(fromU16(path)).isFile(); }

void QtWindowTimers::setTimer(unsigned id, unsigned delayMs) {
  // A killed timer stays in the map, so setting its id again restarts the same object and the
  // timeout is connected once per id.
  auto& timer = timers_[id];
  if (!timer) {
    timer = std::make_unique<QTimer>();
    timer->setSingleShot(false);
    QObject::connect(timer.get(), &QTimer::timeout, [this, id] { onTimer_(id); });
  }
  // Window timers repeat until killed, as the player expects.
  timer->start(int(delayMs));
}

void QtWindowTimers::killTimer(unsigned id) {
  if (auto found = timers_.find(id); found != timers_.end()) found->second->stop();
}

SilentSoundDevice::SilentSoundDevice(std::function<std::int64_t()> nowMs) : nowMs_(std::move(nowMs)) {
  monotonic_.start();
  if (!nowMs_) nowMs_ = [this] { return monotonic_.elapsed(); };
}

bool SilentSoundDevice::open(const std::u16string& path) {
  // Cleared first, so a refused file leaves the device closed even if a clip was open before.
  open_ = false;
  QFile file(fromU16(path));
  if (file.size() > kMaxClipBytes || !file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.readAll();
  const auto length = mp3DurationMs(std::string_view(bytes.constData(), std::size_t(bytes.size())));
  if (!length) return false;
  open_ = true;
  mode_ = Mode::stopped;
  length_ = *length;
  position_ = 0;
  return true;
}

// While playing, position_ is where this stretch began: from 2000 with startedAt_ 10000, a clock
// at 13500 gives 5500, capped at the length.
std::int64_t SilentSoundDevice::current() const {
  if (mode_ != Mode::playing) return position_;
  return std::min(length_, position_ + (nowMs_() - startedAt_));
}

bool SilentSoundDevice::playFrom(std::int64_t positionMs) {
  if (!open_) return false;
  position_ = std::clamp<std::int64_t>(positionMs, 0, length_);
  startedAt_ = nowMs_();
  mode_ = Mode::playing;
  return true;
}

bool SilentSoundDevice::seekTo(std::int64_t positionMs) {
  if (!open_) return false;
  position_ = std::clamp<std::int64_t>(positionMs, 0, length_);
  // Seeking ends playback but keeps a pause, so resume() can go on from the new position.
  if (mode_ == Mode::playing) mode_ = Mode::stopped;
  return true;
}

bool SilentSoundDevice::pause() {
  if (!open_ || mode_ != Mode::playing) return false;
  // Taken before the mode changes, since current() adds the elapsed time only while playing.
  position_ = current();
  mode_ = Mode::paused;
  return true;
}

bool SilentSoundDevice::resume() {
  if (!open_ || mode_ != Mode::paused) return false;
  // A new start reading keeps the paused time out of the position.
  startedAt_ = nowMs_();
  mode_ = Mode::playing;
  return true;
}

std::string SilentSoundDevice::status(std::string_view item) {
  if (!open_) return {};
  if (item == "mode") {
    // This query is what turns a playback that has reached its length into a stopped one.
    if (mode_ == Mode::playing && current() >= length_) {
      position_ = length_;
      mode_ = Mode::stopped;
    }
    return mode_ == Mode::playing ? "playing" : mode_ == Mode::paused ? "paused" : "stopped";
  }
  if (item == "position") return std::to_string(current());
  if (item == "length") return std::to_string(length_);
  return {};
}

}  // namespace orvanta::runner
