#pragma once
// The quiet dialog's and the quiet-mode banner's view of the audio mode:
// the mode in force, the time of day the dialog starts from, the end that a
// chosen time of day gives, and the change itself.
//
//   QuietModeModel { id: quiet }
//   const end = quiet.endFor(mode, hour, minute)     // {endMs, tomorrow}
//   quiet.apply(mode, end.endMs)                      // then finished(ok)
//
// Modes are 0 normal, 1 night, 2 meeting. Times of day are local.
#include <QObject>
#include <QQmlParserStatus>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

#include "core/prayer/instant.h"
#include "core/state/alive_token.h"
#include "core/state/provider_container.h"

namespace orvanta {

class QuietModeModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(int mode READ mode NOTIFY changed)
  // Milliseconds since the epoch; 0 without an end.
  Q_PROPERTY(double untilMs READ untilMs NOTIFY changed)
  // A change started here is running.
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  // Grows each time apply() finds that time has moved past the end shown:
  // bindings that call endFor() name it so as to be worked out again.
  Q_PROPERTY(int clockRevision READ clockRevision NOTIFY clockMoved)

 public:
  explicit QuietModeModel(QObject* parent = nullptr);
  ~QuietModeModel() override;

  void classBegin() override {}
  void componentComplete() override;

  int mode() const { return mode_; }
  double untilMs() const { return untilMs_; }
  bool busy() const { return busy_; }
  int clockRevision() const { return clockRevision_; }

  // {hour, minute}: the current end's time of day, else that of the moment
  // ten minutes after this model first needed it (taken once).
  Q_INVOKABLE QVariantMap startTime();
  // {endMs, tomorrow}: no end (0) for normal; otherwise the next moment at
  // that time of day after now, and whether it falls on another day of the
  // month than today.
  Q_INVOKABLE QVariantMap endFor(int mode, int hour, int minute) const;
  // Sets the mode (ending at endMs when above 0); finished(ok) follows. An
  // end that is no longer after now (the dialog was left open past it) is
  // refused: endPassed() and clockMoved() follow and nothing changes.
  Q_INVOKABLE void apply(int mode, double endMs);

 signals:
  void changed();
  void busyChanged();
  void finished(bool ok);
  void endPassed();
  void clockMoved();

 private:
  void rebuild();
  Instant now() const;

  state::ProviderContainer* scope_ = nullptr;
  std::vector<state::Subscription> subscriptions_;
  state::AliveFlag alive_;
  int mode_ = 0;
  double untilMs_ = 0;
  bool busy_ = false;
  int clockRevision_ = 0;
  std::optional<Instant> initialEnd_;
};

}  // namespace orvanta
