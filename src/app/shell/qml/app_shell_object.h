#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "core/app/version/app_version.h"
#include "core/calendar/calendar_system.h"
#include "core/state/provider_container.h"
#include "features/settings/domain/theme_preference.h"

class QQmlEngine;
class QJSEngine;

namespace orvanta {

class Router;

// What the shell's QML needs of the application: the router, the shell's
// texts in the current language, the page of each route, the drawer's
// version line and its actions.
//
//   AppShell.router.push("/settings")
//   text: AppShell.texts.home
//   source: AppShell.pageUrl(page.page)
class AppShellObject : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(AppShell)
  QML_SINGLETON
  Q_PROPERTY(QObject* router READ routerObject CONSTANT)
  Q_PROPERTY(QVariantMap texts READ texts NOTIFY languageChanged)
  Q_PROPERTY(QString versionText READ versionText NOTIFY versionChanged)
  Q_PROPERTY(bool updateAvailable READ updateAvailable NOTIFY updateAvailableChanged)

 public:
  explicit AppShellObject(state::ProviderContainer* scope, QObject* parent = nullptr);
  ~AppShellObject() override;

  static AppShellObject* create(QQmlEngine* engine, QJSEngine*);
  // The engine's instance (created on first use).
  static AppShellObject* instance(QQmlEngine& engine);

  Router& router() const { return *router_; }
  QObject* routerObject() const;
  QVariantMap texts() const;
  QString versionText() const;
  bool updateAvailable() const { return updateAvailable_; }

  Q_INVOKABLE QUrl pageUrl(const QString& page) const;
  Q_INVOKABLE QString pageTitle(const QString& page, const QVariantMap& arguments) const;
  Q_INVOKABLE QVariantList pageParents(const QString& page, const QVariantMap& arguments) const;
  // Day/night switch: light when the shown theme is dark, else dark.
  Q_INVOKABLE void toggleTheme();
  // Open the store pages in the browser; false when that failed.
  Q_INVOKABLE bool openDeveloperPage();
  Q_INVOKABLE bool openStore();
  // The store page of a channel ("bazaar", "myket", …), for the update prompt.
  Q_INVOKABLE bool openStoreFor(const QString& channelId);
  // The update prompt's texts for a channel and a version label ("1.5.0"):
  // storeName, title, message, openButton, laterButton.
  Q_INVOKABLE QVariantMap storeUpdateTexts(const QString& channelId, const QString& versionLabel) const;

  // The digits of the version line follow this calendar.
  void setPrimaryCalendar(CalendarSystem calendar);
  // Where the switch sends the chosen theme (the settings controller).
  void setThemeHandler(std::function<void(ThemePreference)> handler) { themeHandler_ = std::move(handler); }

 signals:
  void languageChanged();
  void versionChanged();
  void updateAvailableChanged();

 private:
  void attachToEngine(QQmlEngine& engine);

  std::unique_ptr<state::ProviderContainer> ownScope_;
  state::ProviderContainer* scope_;
  std::shared_ptr<Router> router_;
  QQmlEngine* engine_ = nullptr;
  std::optional<AppVersion> version_;
  CalendarSystem primaryCalendar_ = CalendarSystem::persian;
  bool updateAvailable_ = false;
  std::function<void(ThemePreference)> themeHandler_;
  state::Subscription versionSubscription_;
};

}  // namespace orvanta
