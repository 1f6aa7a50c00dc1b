/*
 * Gives the shell's QML one singleton through which it reaches the router, the texts, the page
 * URLs and the drawer's actions. Services come from a provider scope, while language and theme
 * come from the singletons of the QML engine. create() therefore works in two steps: the
 * constructor takes what it needs from the scope, then attachToEngine() connects the language. An
 * object built without the second step still answers, in the default language.
 */
#include "app_shell_object.h"

#include <QQmlEngine>

#include "core/app/router/router_provider.h"
#include "core/app/scope/app_scope.h"
#include "app/shell/page_registry.h"
#include "app/shell/shell_texts.h"
#include "core/config/store_update_channel_provider.h"
#include "core/design_system/qml/theme_object.h"
#include "core/l10n/qml/localization_object.h"
#include "features/navigation/application/app_menu_platform.h"
#include "features/navigation/application/store_update.h"
#include "features/navigation/application/store_update_texts.h"
#include "features/navigation/application/version_text.h"

namespace orvanta {

// A scope passed in is not owned and must outlive this object, because the store actions read from
// it on each call.
AppShellObject::AppShellObject(state::ProviderContainer* scope, QObject* parent) : QObject(parent) {
  if (!scope) {
    // Without a scope of the run (tests of single pages) the shell keeps one.
    ownScope_ = std::make_unique<state::ProviderContainer>();
    scope = ownScope_.get();
  }
  scope_ = scope;
  router_ = scope_->read(routerProvider);
  updateAvailable_ = scope_->read(storeUpdateAvailableProvider);
  // The immediate first call runs inside the constructor, so version_ is already filled if the
  // provider has a value by then. Later calls arrive through the stored subscription.
  versionSubscription_ = scope_->listen(
      appVersionProvider,
      [this](const state::AsyncValue<AppVersion>& next) {
        // While loading or after an error the last value stays.
        if (next.hasValue()) version_ = next.value();
        emit versionChanged();
      },
      state::ListenOptions{.fireImmediately = true});
}

// The listener captures `this`, so it is closed before any member it writes to is destroyed.
AppShellObject::~AppShellObject() { versionSubscription_.close(); }

AppShellObject* AppShellObject::create(QQmlEngine* engine, QJSEngine*) {
  auto* shell = new AppShellObject(AppScope::of(engine));
  shell->attachToEngine(*engine);
  return shell;
}

// Looks the type up by module, version and name, so these must match the QML registration of
// AppShell.
AppShellObject* AppShellObject::instance(QQmlEngine& engine) {
  return engine.singletonInstance<AppShellObject*>(qmlTypeId("Orvanta", 1, 0, "AppShell"));
}

// Forwarding languageChanged makes QML bindings on `texts` read the map again in the new language.
void AppShellObject::attachToEngine(QQmlEngine& engine) {
  engine_ = &engine;
  connect(LocalizationObject::instance(engine), &LocalizationObject::languageChanged, this,
          &AppShellObject::languageChanged);
}

QObject* AppShellObject::routerObject() const { return router_.get(); }

QVariantMap AppShellObject::texts() const {
  const AppLanguage language = engine_ ? LocalizationObject::instance(*engine_)->language() : kDefaultAppLanguage;
  return ShellTexts::all(language);
}

// version_ stays empty until the provider gives its first value, so the formatter is also called
// without a version.
QString AppShellObject::versionText() const { return drawerVersionText(version_, primaryCalendar_); }

QUrl AppShellObject::pageUrl(const QString& page) const { return PageRegistry::componentUrl(page); }

QString AppShellObject::pageTitle(const QString& page, const QVariantMap& arguments) const {
  const AppLanguage language = engine_ ? LocalizationObject::instance(*engine_)->language() : kDefaultAppLanguage;
  return ShellTexts::pageTitle(page, arguments, language);
}

QVariantList AppShellObject::pageParents(const QString& page, const QVariantMap& arguments) const {
  const AppLanguage language = engine_ ? LocalizationObject::instance(*engine_)->language() : kDefaultAppLanguage;
  return ShellTexts::pageParents(page, arguments, language);
}

// Without an engine the theme counts as light, so the switch asks for dark. A handler, when set,
// receives the choice alone and the theme object is not touched here.
void AppShellObject::toggleTheme() {
  const bool dark = engine_ && ThemeObject::instance(*engine_)->dark();
  const ThemePreference next = dark ? ThemePreference::light : ThemePreference::dark;
  if (themeHandler_) {
    themeHandler_(next);
  } else if (engine_) {
    ThemeObject* theme = ThemeObject::instance(*engine_);
    // Keeps the palette the theme is heading for and changes only its brightness.
    theme->animateTo(theme->target().palette.id, dark ? Brightness::light : Brightness::dark);
  }
}

// The channel is read at the time of the tap, not kept from construction.
bool AppShellObject::openDeveloperPage() {
  return AppMenuPlatform::openDeveloperPage(scope_->read(storeUpdateChannelProvider));
}

bool AppShellObject::openStore() { return AppMenuPlatform::openStore(scope_->read(storeUpdateChannelProvider)); }

bool AppShellObject::openStoreFor(const QString& channelId) {
  return AppMenuPlatform::openStore(parseDistributionChannel(channelId));
}

// The keys of this map are the names QML reads, so renaming one here breaks the prompt without a
// compile error.
QVariantMap AppShellObject::storeUpdateTexts(const QString& channelId, const QString& versionLabel) const {
  const AppLanguage language = engine_ ? LocalizationObject::instance(*engine_)->language() : kDefaultAppLanguage;
  const StoreUpdateTexts texts = orvanta::storeUpdateTexts(parseDistributionChannel(channelId), versionLabel, language);
  return QVariantMap{{QStringLiteral("storeName"), texts.storeName},
                     {QStringLiteral("title"), texts.title},
                     {QStringLiteral("message"), texts.message},
                     {QStringLiteral("openButton"), texts.openButton},
                     {QStringLiteral("laterButton"), texts.laterButton}};
}

// Setting the same calendar again emits nothing; a real change makes QML read versionText again.
void AppShellObject::setPrimaryCalendar(CalendarSystem calendar) {
  if (primaryCalendar_ == calendar) return;
  primaryCalendar_ = calendar;
  emit versionChanged();
}

}  // namespace orvanta
