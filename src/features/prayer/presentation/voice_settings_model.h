#pragma once
// The voice settings ("/settings/voice"): the speaker volume and its preview
// clip (the current full hour), the silent-mode switch, and the speaking
// clock — status, preview clip, minute chips, hour range with the buttons'
// enabling, and weekdays. Every setter calls one controller operation; a
// failed save arrives as `message`.
//
//   VoiceSettingsModel { id: voice; onMessage: (text) => snack.show(text) }
//   Repeater { model: voice.minuteChips; delegate: … modelData.minute, modelData.label, modelData.selected }
//   IconButton { enabled: voice.fromLessEnabled; onClicked: voice.moveFrom(-1) }
#include <QObject>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

#include "core/state/alive_token.h"
#include "core/state/provider_container.h"

namespace orvanta {

class VoiceSettingsModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(double voiceVolume READ voiceVolume NOTIFY changed)
  Q_PROPERTY(QStringList volumePreviewSounds READ volumePreviewSounds NOTIFY changed)
  Q_PROPERTY(bool muteWhileSilent READ muteWhileSilent NOTIFY changed)
  Q_PROPERTY(bool clockEnabled READ clockEnabled NOTIFY changed)
  Q_PROPERTY(QStringList clockPreviewSounds READ clockPreviewSounds NOTIFY changed)
  // [{minute, label ("00"), selected}] for 0, 15, 30, 45.
  Q_PROPERTY(QVariantList minuteChips READ minuteChips NOTIFY changed)
  Q_PROPERTY(int fromHour READ fromHour NOTIFY changed)
  Q_PROPERTY(int toHour READ toHour NOTIFY changed)
  Q_PROPERTY(QString fromText READ fromText NOTIFY changed)
  Q_PROPERTY(QString toText READ toText NOTIFY changed)
  Q_PROPERTY(bool fromLessEnabled READ fromLessEnabled NOTIFY changed)
  Q_PROPERTY(bool fromMoreEnabled READ fromMoreEnabled NOTIFY changed)
  Q_PROPERTY(bool toLessEnabled READ toLessEnabled NOTIFY changed)
  Q_PROPERTY(bool toMoreEnabled READ toMoreEnabled NOTIFY changed)
  Q_PROPERTY(QVariantList weekdays READ weekdays NOTIFY changed)

 public:
  explicit VoiceSettingsModel(QObject* parent = nullptr);
  ~VoiceSettingsModel() override;
  void classBegin() override {}
  void componentComplete() override;
  void bind(state::ProviderContainer& scope);

  double voiceVolume() const { return voiceVolume_; }
  QStringList volumePreviewSounds() const { return volumePreviewSounds_; }
  bool muteWhileSilent() const { return muteWhileSilent_; }
  bool clockEnabled() const { return clockEnabled_; }
  QStringList clockPreviewSounds() const { return clockPreviewSounds_; }
  QVariantList minuteChips() const { return minuteChips_; }
  int fromHour() const { return from_; }
  int toHour() const { return to_; }
  QString fromText() const { return fromText_; }
  QString toText() const { return toText_; }
  bool fromLessEnabled() const { return from_ > 0; }
  bool fromMoreEnabled() const { return from_ < to_ - 1; }
  bool toLessEnabled() const { return to_ > from_ + 1; }
  bool toMoreEnabled() const { return to_ < 23; }
  QVariantList weekdays() const { return weekdays_; }

  Q_INVOKABLE void setVoiceVolume(double volume);
  Q_INVOKABLE void setMuteWhileSilent(bool on);
  Q_INVOKABLE void setClockEnabled(bool on);
  Q_INVOKABLE void setClockMinute(int minute, bool on);
  // Moves one bound by one hour (±1); a button whose move is not allowed does nothing.
  Q_INVOKABLE void moveFrom(int delta);
  Q_INVOKABLE void moveTo(int delta);
  Q_INVOKABLE void setWeekdays(const QVariantList& days);
  // The clips' hour and minute follow the clock: read again when a preview starts.
  Q_INVOKABLE void refreshPreviews();

 signals:
  void changed();
  void message(const QString& text);

 private:
  void rebuild();
  void saveFailed();

  state::ProviderContainer* scope_ = nullptr;
  std::vector<state::Subscription> subscriptions_;
  state::AliveFlag alive_;
  double voiceVolume_ = 0.8;
  QStringList volumePreviewSounds_;
  bool muteWhileSilent_ = true;
  bool clockEnabled_ = false;
  QStringList clockPreviewSounds_;
  QVariantList minuteChips_;
  int from_ = 7;
  int to_ = 22;
  QString fromText_;
  QString toText_;
  QVariantList weekdays_;
};

}  // namespace orvanta
