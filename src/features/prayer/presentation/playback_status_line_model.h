#pragma once
// The playback status line: one line about the next playback of the native
// player, under the prayer times card (the prayer line, in the prayer zone)
// and in the speaking-clock section (the clock line, in the device zone). A
// press opens the reliability screen. With an empty status map (always, in
// this build) it shows nothing and the line takes no space.
//
//   PlaybackStatusLineModel { id: line; clockLine: true }
//   visible: line.shown; text: line.text; icon: line.muted ? "volume_off" : "alarm"
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <vector>

#include "core/state/provider_container.h"
#include "core/time/timer_service.h"

namespace orvanta {

class PlaybackStatusLineModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(bool clockLine READ clockLine WRITE setClockLine NOTIFY changed)
  Q_PROPERTY(bool shown READ shown NOTIFY changed)
  Q_PROPERTY(QString text READ text NOTIFY changed)
  Q_PROPERTY(bool muted READ muted NOTIFY changed)

 public:
  // A time shown as "today" turns into a weekday at midnight.
  static constexpr auto kRedrawInterval = std::chrono::seconds(60);

  explicit PlaybackStatusLineModel(QObject* parent = nullptr);
  ~PlaybackStatusLineModel() override;
  void classBegin() override {}
  void componentComplete() override;
  void bind(state::ProviderContainer& scope);

  bool clockLine() const { return clockLine_; }
  void setClockLine(bool value);
  bool shown() const { return shown_; }
  QString text() const { return text_; }
  bool muted() const { return muted_; }

 signals:
  void changed();

 private:
  void rebuild();

  state::ProviderContainer* scope_ = nullptr;
  std::vector<state::Subscription> subscriptions_;
  TimerHandle timer_;
  bool clockLine_ = false;
  bool shown_ = false;
  QString text_;
  bool muted_ = false;
};

}  // namespace orvanta
