#pragma once
// The adhan screen's host: follows the adhan that the Windows player sounds
// (WindowsPlaybackPlatform::activeAdhan) and gives the window's adhan layer
// what to show, once per adhan event (its id and time) brings the window
// forward and raises a toast when the event asks for one, and asks the host
// again after the first frame and whenever the application is resumed.
//
// Every action the user did not ask for, and pause and stop, are guarded:
// a failure is reported under "windows.adhan_<tag>" and goes no further.
//
//   AdhanScreen { visible: AdhanPlaybackHost.active }     // Main.qml
//   onClicked: AdhanPlaybackHost.togglePause()

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <utility>

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "core/state/provider_container.h"
#include "core/state/providers.h"
#include "features/prayer/domain/windows_adhan_art.h"
#include "features/prayer/platform/windows_playback_platform.h"

class QQmlEngine;
class QJSEngine;

namespace orvanta {

class PreparedAdhanPattern;
class ToastService;

// The art of the run (none when its hadith file could not be read).
extern const state::Provider<std::shared_ptr<const WindowsAdhanArt>> windowsAdhanArtProvider;
// Where guarded failures go: the event name and the error's text.
extern const state::Provider<std::function<void(const QString&, const QString&)>> adhanHostFailureReporterProvider;
// The random source of the hadith and pattern picks (one value per draw).
extern const state::Provider<std::function<std::uint32_t()>> adhanArtRandomProvider;

class WindowsAdhanPlaybackHost : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(AdhanPlaybackHost)
  QML_SINGLETON
  Q_PROPERTY(bool active READ active NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)  // empty: the screen shows "Adhan sound"
  Q_PROPERTY(QString body READ body NOTIFY changed)
  Q_PROPERTY(bool paused READ paused NOTIFY changed)
  Q_PROPERTY(bool hasHadith READ hasHadith NOTIFY changed)
  Q_PROPERTY(QString narrator READ narrator NOTIFY changed)
  Q_PROPERTY(QString arabic READ arabic NOTIFY changed)
  Q_PROPERTY(QString translation READ translation NOTIFY changed)
  Q_PROPERTY(QString source READ source NOTIFY changed)  // digits already Persian
  // An AdhanPatternHandle for HadithFrame.pattern; empty without a pattern.
  Q_PROPERTY(QVariant pattern READ pattern NOTIFY changed)
  // Which pattern is shown (PreparedAdhanPattern::serial); 0 for none.
  Q_PROPERTY(int patternSerial READ patternSerial NOTIFY changed)
  // Counts the events that were decorated (a new key gets a new pick).
  Q_PROPERTY(int decorations READ decorations NOTIFY changed)

 public:
  WindowsAdhanPlaybackHost(state::ProviderContainer& scope, QObject* parent = nullptr);
  ~WindowsAdhanPlaybackHost() override;
  static WindowsAdhanPlaybackHost* create(QQmlEngine* engine, QJSEngine*);

  bool active() const { return adhan_.has_value(); }
  QString title() const;
  QString body() const;
  bool paused() const { return adhan_ && adhan_->paused; }
  bool hasHadith() const { return hadith_ != nullptr; }
  QString narrator() const;
  QString arabic() const;
  QString translation() const;
  QString source() const;
  QVariant pattern() const;
  int decorations() const { return decorations_; }
  int patternSerial() const;

  Q_INVOKABLE void togglePause();
  Q_INVOKABLE void stop();
  // The application came back to the foreground.
  Q_INVOKABLE void resumed();

 signals:
  void changed();

 private:
  using Key = std::pair<std::int64_t, std::int64_t>;

  QCoro::Task<void> afterFirstFrame();
  void onActiveAdhanChanged();
  void decorate(const WindowsAdhanPlayback& adhan);
  void guarded(const QString& tag, std::function<QCoro::Task<void>()> action);
  QCoro::Task<void> raiseToast(WindowsAdhanPlayback adhan);

  state::ProviderContainer& scope_;
  std::shared_ptr<WindowsPlaybackPlatform> platform_;  // none: nothing ever plays here
  std::shared_ptr<ToastService> toasts_;
  std::optional<WindowsAdhanPlayback> adhan_;
  std::optional<Key> lastShown_;
  std::optional<Key> decorationKey_;
  const WindowsAdhanHadith* hadith_ = nullptr;
  std::shared_ptr<const WindowsAdhanArt> art_;
  std::vector<std::shared_ptr<const PreparedAdhanPattern>> preparedPatterns_;
  std::shared_ptr<const PreparedAdhanPattern> pattern_;
  int decorations_ = 0;
  // Set once a registration succeeded; a refused one is tried again next time.
  bool toastRegistered_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

extern const state::Provider<std::shared_ptr<WindowsAdhanPlaybackHost>> windowsAdhanPlaybackHostProvider;

}  // namespace orvanta
