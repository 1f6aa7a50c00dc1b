/*
 * Plays the adhan clips through Qt Multimedia, or hands them to the silent device when the system
 * has no audio output. The choice is made at each open and holds until the next one. Qt loads a
 * clip in the background, while callers expect the length and position at once: the length is
 * therefore parsed from the file, and a position asked for too early is held until the media
 * status signal says the clip is there. Errors arrive by signal too and are kept in a flag that
 * the status reads.
 */
#include "runner/standin/system_sound_device.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFile>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <QtCore/qdebug.h>
#include <algorithm>

#include "runner/standin/mp3_duration.h"

namespace orvanta::runner {
namespace {

// Sound files larger than this are no clip of ours; they are refused
// rather than read whole (as by the silent device).
constexpr qint64 kMaxClipBytes = qint64{64} << 20;

QString fromU16(const std::u16string& path) { return QString::fromUtf16(path.data(), qsizetype(path.size())); }

// True for the states in which the player has its source; while it is loading, absent or invalid,
// a position cannot be applied yet.
bool hasFile(QMediaPlayer::MediaStatus status) {
  return status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferingMedia ||
         status == QMediaPlayer::BufferedMedia || status == QMediaPlayer::StalledMedia ||
         status == QMediaPlayer::EndOfMedia;
}

}  // namespace

// context_ is parent of the player and the output and also the receiver of both connections, so
// deleting it ends the callbacks that use this object.
MultimediaSoundDevice::MultimediaSoundDevice() : context_(std::make_unique<QObject>()) {
  player_ = new QMediaPlayer(context_.get());
  output_ = new QAudioOutput(context_.get());
  player_->setAudioOutput(output_);
  QObject::connect(player_, &QMediaPlayer::errorOccurred, context_.get(),
                   [this](QMediaPlayer::Error error, const QString& text) {
                     // The first error of a clip is logged and the rest are dropped; the flag
                     // stays set until the next successful open().
                     if (error == QMediaPlayer::NoError || failed_) return;
                     failed_ = true;
                     qWarning().noquote() << "adhan.sound_failed: the clip could not be played:" << text;
                   });
  QObject::connect(player_, &QMediaPlayer::mediaStatusChanged, context_.get(), [this](QMediaPlayer::MediaStatus s) {
    if (s == QMediaPlayer::InvalidMedia) failed_ = true;
    // The end of the clip is left out although the file is loaded then: a held position waits for
    // the next state that has the file.
    if (pendingPosition_ && hasFile(s) && s != QMediaPlayer::EndOfMedia) {
      player_->setPosition(*pendingPosition_);
      pendingPosition_.reset();
    }
  });
}

MultimediaSoundDevice::~MultimediaSoundDevice() = default;

bool MultimediaSoundDevice::open(const std::u16string& path) {
  close();
  QFile file(fromU16(path));
  if (file.size() > kMaxClipBytes || !file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.readAll();
  const auto length = mp3DurationMs(std::string_view(bytes.constData(), std::size_t(bytes.size())));
  if (!length) return false;
  length_ = *length;
  // Reset before setSource(), so an error reported while the source is being set is not wiped out.
  failed_ = false;
  player_->setSource(QUrl::fromLocalFile(file.fileName()));
  open_ = true;
  return true;
}

// Permille to Qt's 0 to 1 scale: 250 becomes 0.25, and 1200 is first cut to 1000, giving 1.0.
void MultimediaSoundDevice::setVolume(int permille) { output_->setVolume(std::clamp(permille, 0, 1000) / 1000.0f); }

bool MultimediaSoundDevice::playFrom(std::int64_t positionMs) {
  if (!open_ || failed_) return false;
  const std::int64_t at = std::clamp<std::int64_t>(positionMs, 0, length_);
  if (hasFile(player_->mediaStatus())) {
    player_->setPosition(at);
  } else {
    // Held for the media status handler; play() below can be asked for before loading is done.
    pendingPosition_ = at;
  }
  wantsToPlay_ = true;
  player_->play();
  return true;
}

// Moves the position without touching the playback state. At the end of the clip the position is
// held, as it is during loading.
bool MultimediaSoundDevice::seekTo(std::int64_t positionMs) {
  if (!open_ || failed_) return false;
  const std::int64_t at = std::clamp<std::int64_t>(positionMs, 0, length_);
  if (hasFile(player_->mediaStatus()) && player_->mediaStatus() != QMediaPlayer::EndOfMedia) {
    player_->setPosition(at);
  } else {
    pendingPosition_ = at;
  }
  return true;
}

bool MultimediaSoundDevice::pause() {
  if (!open_ || player_->playbackState() != QMediaPlayer::PlayingState) return false;
  wantsToPlay_ = false;
  player_->pause();
  return true;
}

bool MultimediaSoundDevice::resume() {
  if (!open_ || player_->playbackState() != QMediaPlayer::PausedState) return false;
  wantsToPlay_ = true;
  player_->play();
  return true;
}

// A held position wins, so callers see the place they asked for, not where the player still is.
// The player's own value is kept within the parsed length.
std::int64_t MultimediaSoundDevice::position() const {
  if (pendingPosition_) return *pendingPosition_;
  return std::clamp<std::int64_t>(player_->position(), 0, length_);
}

std::string MultimediaSoundDevice::status(std::string_view item) {
  if (!open_) return {};
  if (item == "mode") {
    const QMediaPlayer::MediaStatus media = player_->mediaStatus();
    // Checked before the playback state, so a failed or finished clip reads as stopped whatever
    // the player says.
    if (failed_ || media == QMediaPlayer::EndOfMedia || media == QMediaPlayer::InvalidMedia) return "stopped";
    switch (player_->playbackState()) {
      case QMediaPlayer::PlayingState: return "playing";
      case QMediaPlayer::PausedState: return "paused";
      case QMediaPlayer::StoppedState: break;
    }
    // Right after playFrom() the player may still be stopped while it loads; "not ready" keeps
    // that from looking like the end of the clip.
    return wantsToPlay_ ? "not ready" : "stopped";
  }
  if (item == "position") {
    // Reports the full length at the end, so progress finishes exactly there.
    return std::to_string(player_->mediaStatus() == QMediaPlayer::EndOfMedia ? length_ : position());
  }
  if (item == "length") return std::to_string(length_);
  return {};
}

void MultimediaSoundDevice::close() {
  if (!open_) return;
  open_ = false;
  wantsToPlay_ = false;
  // Dropped before stop(), whose status changes could otherwise apply it to the clip being closed.
  pendingPosition_.reset();
  player_->stop();
  // An empty source makes the player let go of the file.
  player_->setSource(QUrl());
}

SystemSoundDevice::SystemSoundDevice(std::function<bool()> hasAudioOutput)
    : hasAudioOutput_(std::move(hasAudioOutput)) {
  if (!hasAudioOutput_) hasAudioOutput_ = [] { return !QMediaDevices::audioOutputs().isEmpty(); };
}

SystemSoundDevice::~SystemSoundDevice() = default;

SoundDevice& SystemSoundDevice::current() {
  if (aloud_ && multimedia_) return *multimedia_;
  return silent_;
}

bool SystemSoundDevice::open(const std::u16string& path) {
  // Closes the device used so far before aloud_ is set again; afterwards current() may name the
  // other one, and the old clip would stay open.
  current().close();
  aloud_ = hasAudioOutput_();
  if (aloud_) {
    // Made at the first open with an output, so a system without one sets up no Qt player; later
    // opens reuse it.
    if (!multimedia_) multimedia_ = std::make_unique<MultimediaSoundDevice>();
    return multimedia_->open(path);
  }
  if (!toldSilent_) {
    toldSilent_ = true;
    qInfo().noquote() << "adhan.no_audio_output: the system has no audio output, so the adhan, the pre-alerts and"
                         " the speaking clock play silently, keeping their times.";
  }
  return silent_.open(path);
}

}  // namespace orvanta::runner
