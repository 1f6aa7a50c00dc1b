#pragma once
// The small playback controls of the prayer screens.
//
// PlaybackSeekModel: the position of what the native player sounds, read at
// once and then every 400 ms on the timer service (one read in flight, none
// while the user drags), and the seek when a drag is released.
//
//   PlaybackSeekModel { id: seek }
//   Slider { value: seek.dragging ? value : seek.fraction; onMoved: seek.drag(value); onPressedChanged: if (!pressed) seek.release(value) }
//
// AudioPreviewModel: one preview button's state. At most one button of the
// application is the active one; starting a sound on another turns it back
// to its idle look (without stopping its sound).
//
//   AudioPreviewModel { id: preview; sounds: ["raw:voice_middle_name_fajr"]; test: false; title: "…" }
//   Button { text: preview.active ? "Stop" : "Preview"; enabled: preview.enabled; onClicked: preview.press() }
#include <QObject>
#include <QQmlParserStatus>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

#include "core/state/alive_token.h"
#include "core/state/provider_container.h"
#include "core/time/timer_service.h"
#include "features/prayer/platform/adhan_platform.h"

namespace orvanta {

class PlaybackSeekModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(double fraction READ fraction NOTIFY changed)  // the drag value while dragging
  Q_PROPERTY(bool dragging READ dragging NOTIFY changed)
  Q_PROPERTY(bool seekable READ seekable NOTIFY changed)    // a known duration above 0
  Q_PROPERTY(double durationMs READ durationMs NOTIFY changed)
  // "position / duration" as mm:ss in the language's digits.
  Q_PROPERTY(QString text READ text NOTIFY changed)
  // Reads of the progress so far.
  Q_PROPERTY(int reads READ reads NOTIFY changed)

 public:
  static constexpr auto kPollInterval = std::chrono::milliseconds(400);

  explicit PlaybackSeekModel(QObject* parent = nullptr);
  ~PlaybackSeekModel() override;
  void classBegin() override {}
  void componentComplete() override;

  double fraction() const;
  bool dragging() const { return drag_.has_value(); }
  bool seekable() const { return progress_ && progress_->duration > 0; }
  double durationMs() const { return progress_ ? double(progress_->duration) : 0; }
  QString text() const;
  int reads() const { return reads_; }

  Q_INVOKABLE void drag(double value);
  // The user let go at `value` (0..1): seeks to value × duration.
  Q_INVOKABLE void release(double value);
  Q_INVOKABLE void read();

 signals:
  void changed();
  void message(const QString& text);

 private:
  state::ProviderContainer* scope_ = nullptr;
  std::shared_ptr<AdhanPlatform> platform_;
  TimerHandle poll_;
  state::AliveFlag alive_;
  std::optional<PlaybackProgress> progress_;
  std::optional<double> drag_;
  bool reading_ = false;
  int reads_ = 0;
};

class AudioPreviewModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(QStringList sounds MEMBER sounds_ NOTIFY requestChanged)
  Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged)
  Q_PROPERTY(QString title MEMBER title_ NOTIFY requestChanged)
  Q_PROPERTY(QString body MEMBER body_ NOTIFY requestChanged)
  Q_PROPERTY(bool showNotification MEMBER showNotification_ NOTIFY requestChanged)
  Q_PROPERTY(QString prayerTime MEMBER prayerTime_ NOTIFY requestChanged)
  Q_PROPERTY(bool test MEMBER test_ NOTIFY requestChanged)
  Q_PROPERTY(bool active READ active NOTIFY changed)
  Q_PROPERTY(bool enabled READ enabled NOTIFY changed)

 public:
  explicit AudioPreviewModel(QObject* parent = nullptr);
  ~AudioPreviewModel() override;
  void classBegin() override {}
  void componentComplete() override;

  double volume() const { return volume_; }
  void setVolume(double value);
  bool active() const;
  bool enabled() const;

  Q_INVOKABLE void press();

 signals:
  void changed();
  void volumeChanged();
  // What the next press asks to play changed (sounds, texts, kind).
  void requestChanged();
  void message(const QString& text);

 private:
  QString failureText() const;

  state::ProviderContainer* scope_ = nullptr;
  std::shared_ptr<AdhanPlatform> platform_;
  state::AliveFlag alive_;
  QStringList sounds_;
  double volume_ = 1.0;
  QString title_;
  QString body_;
  bool showNotification_ = false;
  QString prayerTime_;
  bool test_ = false;
  bool busy_ = false;
};

}  // namespace orvanta
