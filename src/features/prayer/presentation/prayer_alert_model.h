#pragma once
// The alert settings of one prayer time ("/prayer-settings/time/:time"): the
// enable switch, the adhan (reciter, volume, test sounds), the spoken warning
// (start, repeat chips, list of warnings, volume, preview clip) and the days.
// Every setter stores the alert through the controller at once; a failed save
// arrives as `message`. Volumes are written by the volume controls when a
// drag ends, from the alert stored at that moment.
//
//   PrayerAlertModel { id: alert; time: "asr"; onMessage: (text) => snack.show(text) }
//   Switch { checked: alert.enabled; onToggled: alert.setEnabled(checked) }
//   Repeater { model: alert.repeatChoices; delegate: … modelData.value, modelData.label }
#include <QObject>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

#include "core/state/alive_token.h"
#include "core/state/provider_container.h"

namespace orvanta {

class PrayerAlertModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  // The PrayerTime name; anything else edits fajr.
  Q_PROPERTY(QString time READ time WRITE setTime NOTIFY changed)
  // The time's label ("Isha" under a sunset-to-sunrise method).
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString labelKey READ labelKey NOTIFY changed)
  Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
  Q_PROPERTY(bool obligatory READ obligatory NOTIFY changed)
  Q_PROPERTY(bool isAsr READ isAsr NOTIFY changed)
  Q_PROPERTY(bool adhan READ adhan NOTIFY changed)
  Q_PROPERTY(QString reciterName READ reciterName NOTIFY changed)
  Q_PROPERTY(QString reciterInitial READ reciterInitial NOTIFY changed)
  Q_PROPERTY(QString reciterPhoto READ reciterPhoto NOTIFY changed)
  Q_PROPERTY(double adhanVolume READ adhanVolume NOTIFY changed)
  // The test play: the spoken name of the time, then the reciter's sounds.
  Q_PROPERTY(QStringList testSounds READ testSounds NOTIFY soundsChanged)
  // "{place} · {local time}".
  Q_PROPERTY(QString testBody READ testBody NOTIFY changed)
  Q_PROPERTY(bool testNotification READ testNotification NOTIFY changed)
  Q_PROPERTY(int startMinutes READ startMinutes NOTIFY changed)
  Q_PROPERTY(QString startText READ startText NOTIFY changed)
  // Index into the start choices the dialog opens at ("Off" for a stored
  // start that is not a choice).
  Q_PROPERTY(int startIndex READ startIndex NOTIFY changed)
  // The wheel's labels of the start choices.
  Q_PROPERTY(QStringList startLabels READ startLabels NOTIFY choicesChanged)
  Q_PROPERTY(int repeatMinutes READ repeatMinutes NOTIFY changed)
  // [{value, label}]
  Q_PROPERTY(QVariantList repeatChoices READ repeatChoices NOTIFY choicesChanged)
  Q_PROPERTY(QString warningList READ warningList NOTIFY changed)
  Q_PROPERTY(double preVolume READ preVolume NOTIFY changed)
  Q_PROPERTY(QStringList previewSounds READ previewSounds NOTIFY changed)
  // Pending or failed counts as missing.
  Q_PROPERTY(bool voiceClipsAvailable READ voiceClipsAvailable NOTIFY changed)
  Q_PROPERTY(QVariantList weekdays READ weekdays NOTIFY choicesChanged)

 public:
  explicit PrayerAlertModel(QObject* parent = nullptr);
  ~PrayerAlertModel() override;
  void classBegin() override {}
  void componentComplete() override;
  void bind(state::ProviderContainer& scope);

  QString time() const { return time_; }
  void setTime(const QString& value);
  QString title() const { return title_; }
  QString labelKey() const { return labelKey_; }
  bool enabled() const { return enabled_; }
  bool obligatory() const;
  bool isAsr() const { return time_ == QLatin1String("asr"); }
  bool adhan() const { return adhan_; }
  QString reciterName() const { return reciterName_; }
  QString reciterInitial() const { return reciterInitial_; }
  QString reciterPhoto() const { return reciterPhoto_; }
  double adhanVolume() const { return adhanVolume_; }
  QStringList testSounds() const { return testSounds_; }
  QString testBody() const { return testBody_; }
  bool testNotification() const { return testNotification_; }
  int startMinutes() const { return startMinutes_; }
  QString startText() const { return startText_; }
  int startIndex() const;
  QStringList startLabels() const { return startLabels_; }
  int repeatMinutes() const { return repeatMinutes_; }
  QVariantList repeatChoices() const { return repeatChoices_; }
  QString warningList() const { return warningList_; }
  double preVolume() const { return preVolume_; }
  QStringList previewSounds() const { return previewSounds_; }
  bool voiceClipsAvailable() const { return voiceClipsAvailable_; }
  QVariantList weekdays() const { return weekdays_; }

  Q_INVOKABLE void setEnabled(bool on);
  Q_INVOKABLE void setAdhan(bool on);
  Q_INVOKABLE void setAdhanVolume(double volume);
  // The dialog's choice; a repeat that no longer fits becomes "Only once".
  Q_INVOKABLE void setStartMinutes(int minutes);
  Q_INVOKABLE void setRepeatMinutes(int minutes);
  Q_INVOKABLE void setPreVolume(double volume);
  Q_INVOKABLE void setWeekdays(const QVariantList& days);
  // The start choice at a wheel index.
  Q_INVOKABLE int startChoiceAt(int index) const;

 signals:
  void changed();
  // Lists that QML repeats: told only when they differ, so that their chips
  // are not made anew at every change.
  void choicesChanged();
  void soundsChanged();
  void message(const QString& text);

 private:
  void rebuild();
  void resolveTestSounds();
  template <class Change>
  void store(Change change);

  state::ProviderContainer* scope_ = nullptr;
  std::vector<state::Subscription> subscriptions_;
  state::AliveFlag alive_;
  int soundsGeneration_ = 0;
  QString time_ = QStringLiteral("fajr");
  QString title_;
  QString labelKey_;
  bool enabled_ = false;
  bool adhan_ = true;
  QString reciterId_;
  QString reciterName_;
  QString reciterInitial_;
  QString reciterPhoto_;
  double adhanVolume_ = 1.0;
  QStringList testSounds_;
  QString testBody_;
  bool testNotification_ = false;
  int startMinutes_ = 0;
  QString startText_;
  QStringList startLabels_;
  int repeatMinutes_ = 0;
  QVariantList repeatChoices_;
  QString warningList_;
  double preVolume_ = 0.8;
  QStringList previewSounds_;
  bool voiceClipsAvailable_ = false;
  QVariantList weekdays_;
};

}  // namespace orvanta
