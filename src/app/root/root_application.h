#pragma once

#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include "app/root/shell_services.h"
#include "core/state/provider_container.h"

class QQmlEngine;

namespace orvanta {

// Where the application's window stands, as the root application sees it.
enum class AppLifecycle { unknown, resumed, inactive, hidden, paused };

// The root of the user interface: binds the shell to the user's settings
// (language, theme and text scale through the settings model, the version's
// digits and the day/night switch through the shell), starts the background
// services once the first frame is on screen, refreshes them whenever the
// window comes back, and routes the payload of a tapped notification.
class RootApplication : public QObject {
  Q_OBJECT

 public:
  RootApplication(state::ProviderContainer& scope, QQmlEngine& engine, ShellServices services,
                  QObject* parent = nullptr);
  ~RootApplication() override;

  // The interface takes the user's language, reading direction, theme and
  // text scale now and follows them from here on. Called before the
  // window's QML is made: a window made in the default language and turned
  // afterwards kept row layouts laid out in the other direction. start()
  // does it when it has not been done.
  void applySettings();

  // Starts the root for the route name the platform opened the application
  // with, once the window's QML is loaded. A launch that configures a home
  // widget starts no service.
  void start(const QString& platformRoute);

  // A lifecycle transition of the window.
  void onLifecycle(AppLifecycle state);
  AppLifecycle lifecycle() const { return lifecycle_; }

  // Routes a notification payload ("prayer:<time>[:<day>]", "occasion:<day>"
  // or the id of a personal event).
  void openReminder(const QString& payload);

  bool servicesStarted() const { return servicesStarted_; }
  bool promptOpen() const { return promptOpen_; }

  // Follows the application's state and the window's visibility (the real
  // run; tests call onLifecycle themselves).
  void followApplicationState();

 signals:
  void servicesStartedChanged();

 private:
  QCoro::Task<void> startServices();
  void runResumeSteps();
  void refreshOnOpening(bool checkStore);
  QCoro::Task<void> refreshInbox();
  QCoro::Task<void> refreshSchedules();
  QCoro::Task<void> openLaunchPayload();
  void bindSettings();

  state::ProviderContainer& scope_;
  QPointer<QQmlEngine> engine_;
  ShellServices services_;
  state::Subscription settingsSubscription_;
  AppLifecycle lifecycle_ = AppLifecycle::unknown;
  bool listening_ = false;
  bool settingsApplied_ = false;
  bool tapsSubscribed_ = false;
  bool promptOpen_ = false;
  bool wasHidden_ = false;
  bool servicesStarted_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orvanta
