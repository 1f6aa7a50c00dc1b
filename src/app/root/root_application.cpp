#include "app/root/root_application.h"

#include <QDebug>
#include <QFuture>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QWindow>
#include <qcoro/qcorofuture.h>

#include "core/app/binding/first_rendered_frame_provider.h"
#include "core/app/router/app_routes.h"
#include "core/app/router/route_table.h"
#include "core/app/router/router_provider.h"
#include "app/shell/qml/app_shell_object.h"
#include "features/settings/application/settings_controller.h"
#include "features/settings/presentation/settings_view_model.h"

namespace orvanta {
namespace {

// A background step that is not waited for: its failure is the service's own
// business, and must not end up nowhere.
QCoro::Task<void> unattended(const char* what, QCoro::Task<void> step) {
  try {
    co_await std::move(step);
  } catch (const std::exception& e) {
    qWarning().noquote() << what << "failed:" << e.what();
  }
}

}  // namespace

RootApplication::RootApplication(state::ProviderContainer& scope, QQmlEngine& engine, ShellServices services,
                                 QObject* parent)
    : QObject(parent), scope_(scope), engine_(&engine), services_(std::move(services)) {}

RootApplication::~RootApplication() {
  *alive_ = false;
  settingsSubscription_.close();
  if (engine_) {
    if (AppShellObject* shell = AppShellObject::instance(*engine_)) shell->setThemeHandler({});
  }
}

void RootApplication::start(const QString& platformRoute) {
  bindSettings();
  // Opened to configure a home widget: no service, subscription or payload.
  if (platformRoute.startsWith(QLatin1String("/widgets/configure"))) return;
  unattended("Starting the services", startServices());
  std::weak_ptr<bool> alive = alive_;
  services_.subscribeToTaps([this, alive](QString payload) {
    if (auto a = alive.lock(); a && *a) openReminder(payload);
  });
  tapsSubscribed_ = true;
  unattended("Opening the launch payload", openLaunchPayload());
}

QCoro::Task<void> RootApplication::openLaunchPayload() {
  std::weak_ptr<bool> alive = alive_;
  std::optional<QString> payload = co_await services_.launchPayload();
  if (auto a = alive.lock(); !a || !*a) co_return;
  if (payload) openReminder(*payload);
}

QCoro::Task<void> RootApplication::startServices() {
  std::weak_ptr<bool> alive = alive_;
  const auto mounted = [alive] {
    auto a = alive.lock();
    return a && *a;
  };
  QFuture<void> firstFrame = scope_.read(firstRenderedFrameProvider);
  co_await firstFrame;
  if (!mounted()) co_return;
  if (services_.refreshWeather) services_.refreshWeather();
  services_.keepTraySyncAlive();
  listening_ = true;
  refreshOnOpening(true);
  services_.startHomeWidgetSync();
  services_.keepPrayerNotificationsAlive();
  QCoro::Task<void> zone = services_.refreshDeviceTimeZone();
  co_await std::move(zone);
  if (!mounted()) co_return;
  services_.startReminderScheduling();
  servicesStarted_ = true;
  emit servicesStartedChanged();
}

void RootApplication::onLifecycle(AppLifecycle state) {
  // The first state the window reports is where it starts, not a return.
  const bool firstReport = lifecycle_ == AppLifecycle::unknown;
  if (state == lifecycle_) return;
  lifecycle_ = state;
  if (!listening_ || firstReport) return;
  if (state == AppLifecycle::hidden) {
    wasHidden_ = true;
  } else if (state == AppLifecycle::resumed) {
    runResumeSteps();
  }
}

void RootApplication::runResumeSteps() {
  services_.invalidateOnResume();
  refreshOnOpening(wasHidden_);
  wasHidden_ = false;
  unattended("Refreshing the schedules", refreshSchedules());
}

void RootApplication::refreshOnOpening(bool checkStore) {
  unattended("Refreshing the inbox", refreshInbox());
  if (checkStore) services_.checkStoreOpening();
}

QCoro::Task<void> RootApplication::refreshInbox() {
  std::weak_ptr<bool> alive = alive_;
  QCoro::Task<void> sync = services_.syncInbox();
  co_await std::move(sync);
  if (auto a = alive.lock(); !a || !*a) co_return;
  if (promptOpen_) co_return;
  if (lifecycle_ != AppLifecycle::unknown && lifecycle_ != AppLifecycle::resumed) co_return;
  promptOpen_ = true;
  try {
    QCoro::Task<void> prompt = services_.showInboxPrompt();
    co_await std::move(prompt);
  } catch (...) {
    if (auto a = alive.lock(); a && *a) promptOpen_ = false;
    throw;
  }
  if (auto a = alive.lock(); a && *a) promptOpen_ = false;
}

QCoro::Task<void> RootApplication::refreshSchedules() {
  std::weak_ptr<bool> alive = alive_;
  const auto mounted = [alive] {
    auto a = alive.lock();
    return a && *a;
  };
  QCoro::Task<void> zone = services_.refreshDeviceTimeZone();
  co_await std::move(zone);
  if (!mounted()) co_return;
  QCoro::Task<void> reminders = services_.refreshReminderScheduling();
  co_await std::move(reminders);
  if (!mounted()) co_return;
  QCoro::Task<void> prayers = services_.refreshPrayerNotifications();
  co_await std::move(prayers);
}

void RootApplication::openReminder(const QString& payload) {
  auto router = scope_.read(routerProvider);
  if (payload.startsWith(QLatin1String("prayer:"))) {
    const QString name = payload.section(QLatin1Char(':'), 1, 1);
    if (prayerTimeNames().contains(name)) router->push(AppRoutes::alertFor(name));
    return;
  }
  if (!payload.startsWith(QLatin1String("occasion:"))) {
    router->push(AppRoutes::reminderEdit(payload));
    return;
  }
  const auto day = IsoDates::tryParse(payload.mid(int(sizeof("occasion:")) - 1).toStdString());
  if (!day) return;
  services_.showDayOnHome(*day);
  router->navigate(QStringLiteral("/"));
}

void RootApplication::applySettings() {
  if (!engine_ || settingsApplied_) return;
  // Language, palette, brightness and text scale follow the settings through
  // the settings model, applied at once.
  SettingsViewModel::attach(*engine_, scope_);
  settingsApplied_ = true;
}

void RootApplication::bindSettings() {
  if (!engine_) return;
  applySettings();
  AppShellObject* shell = AppShellObject::instance(*engine_);
  if (!shell) return;
  settingsSubscription_ = scope_.listen(
      settingsControllerProvider,
      [shell = QPointer<AppShellObject>(shell)](const AppSettings& settings) {
        if (shell) shell->setPrimaryCalendar(settings.primaryCalendar());
      },
      state::ListenOptions{.fireImmediately = true});
  shell->setThemeHandler(
      [this](ThemePreference preference) { scope_.read(settingsControllerProvider.notifier()).setTheme(preference); });
}

void RootApplication::followApplicationState() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app) return;
  connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    switch (state) {
      case Qt::ApplicationActive: onLifecycle(AppLifecycle::resumed); break;
      case Qt::ApplicationInactive: onLifecycle(AppLifecycle::inactive); break;
      case Qt::ApplicationHidden: onLifecycle(AppLifecycle::hidden); break;
      case Qt::ApplicationSuspended: onLifecycle(AppLifecycle::paused); break;
    }
  });
  // Hiding the window to the tray or minimising it hides the application.
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    connect(window, &QWindow::visibilityChanged, this, [this](QWindow::Visibility visibility) {
      if (visibility == QWindow::Hidden || visibility == QWindow::Minimized) onLifecycle(AppLifecycle::hidden);
    });
  }
}

}  // namespace orvanta
