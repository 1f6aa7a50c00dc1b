#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "core/app/router/router.h"
#include "core/app/scope/app_scope.h"
#include "app/shell/qml/app_shell_object.h"
#include "core/app/version/app_version.h"
#include "core/design_system/qml/theme_object.h"
#include "core/l10n/qml/localization_object.h"
#include "core/state/state.h"
#include "core/storage/key_value_store.h"
#include "core/storage/secret_store.h"
#include "core/storage/secret_store_provider.h"
#include "core/storage/shared_preferences_provider.h"
#include "features/settings/presentation/settings_view_model.h"
#include "support/qt_message_faults.h"

namespace orvanta::testing {

// The real window of the application (Main.qml) offscreen, over a scope of
// its own. A warning logged from start() to TearDown() fails the test.
class ShellFixture : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "app_shell_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
  }

  // The version the shell shows unless a test overrides the providers itself.
  static state::Override testAppVersion() {
    return appVersionProvider.overrideWith(
        [](state::Ref) -> QCoro::Task<AppVersion> { co_return AppVersion{93, QStringLiteral("1.4.0")}; });
  }

  void start(AppLanguage language = AppLanguage::english, std::vector<state::Override> overrides = {}) {
    if (overrides.empty()) overrides.push_back(testAppVersion());
    if (!faults) faults.emplace();
    // The pages read and write the user's settings and secrets: a fresh
    // store of their own for every start.
    storeDir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(storeDir->isValid());
    store = KeyValueStore::load(storeDir->filePath(QStringLiteral("store.json")));
    ASSERT_TRUE(store->setString("settings.language", languageCode(language)));
    overrides.push_back(sharedPreferencesProvider.overrideWithValue(store));
    overrides.push_back(secretStoreProvider.overrideWithValue(std::make_shared<MemorySecretStore>()));
    scope = std::make_unique<state::ProviderContainer>(std::move(overrides));
    engine = std::make_unique<QQmlApplicationEngine>();
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    AppScope::attach(*engine, *scope);
    // As the root application does: the settings screens read them here.
    SettingsViewModel::attach(*engine, *scope);
    engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Orvanta/app/Main.qml")));
    ASSERT_FALSE(engine->rootObjects().isEmpty());
    window = qobject_cast<QQuickWindow*>(engine->rootObjects().first());
    ASSERT_NE(window, nullptr);
    LocalizationObject::instance(*engine)->setLanguage(language);
    ThemeObject::instance(*engine)->applyImmediately(AppPaletteId::emerald, Brightness::light);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    settle();
  }

  void TearDown() override {
    engine.reset();
    scope.reset();
    store.reset();
    storeDir.reset();
    if (faults) {
      for (const QString& fault : faults->take()) ADD_FAILURE() << fault.toStdString();
      faults.reset();
    }
  }

  AppShellObject& shell() { return *AppShellObject::instance(*engine); }
  Router& router() { return shell().router(); }

  // Waits until the shell is at rest: the navigator shows the router's top
  // page with its page loaded, and no page slides. It waits on that and not
  // on a clock: on a loaded machine a slide takes far longer than on a quiet
  // one, and a click would land where a crumb is still travelling.
  void settle() {
    EXPECT_TRUE(waitFor([this] { return atRest(); })) << "the shell did not come to rest";
    QCoreApplication::processEvents();
  }

  bool atRest() {
    auto* nav = navigator();
    auto* host = currentHost();
    if (!nav || !host || nav->property("busy").toBool() || !host->property("page").value<QQuickItem*>()) return false;
    const auto& stack = router().stack();
    if (stack.empty() || nav->property("depth").toInt() != static_cast<int>(stack.size())) return false;
    // What the navigator compares to keep a page: a location that names the
    // same page with the same arguments ("/" and "/?tab=calendar") keeps it.
    const QVariantMap shown = host->property("routeInfo").toMap();
    return shown.value(QStringLiteral("page")).toString() == stack.back().page &&
           shown.value(QStringLiteral("key")).toString() == stack.back().pageKey &&
           shown.value(QStringLiteral("arguments")).toMap() == stack.back().arguments;
  }

  // Runs the event loop until the condition holds; the deadline is only there
  // to end a test that would otherwise hang.
  bool waitFor(const std::function<bool()>& condition, int ms = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
      if (timer.elapsed() > ms) return false;
      QTest::qWait(10);
    }
    return true;
  }

  QQuickItem* navigator() { return find(QStringLiteral("navigator"), window->contentItem()); }

  // The page host on top of the navigator.
  QQuickItem* currentHost() {
    auto* nav = navigator();
    return nav ? nav->property("currentItem").value<QQuickItem*>() : nullptr;
  }

  QString currentPageName() {
    auto* host = currentHost();
    return host ? host->property("routeInfo").toMap().value(QStringLiteral("page")).toString() : QString();
  }

  // A visible item by object name below `root` (the current page by default).
  QQuickItem* find(const QString& name, QQuickItem* root = nullptr) {
    if (!root) root = currentHost();
    if (!root) return nullptr;
    for (QQuickItem* item : root->childItems()) {
      if (!item->isVisible()) continue;
      if (item->objectName() == name) return item;
      if (QQuickItem* found = find(name, item)) return found;
    }
    return nullptr;
  }

  // Every visible item below `root` (the visual tree, popups included when
  // `root` is the window's root item).
  QList<QQuickItem*> visibleItems(QQuickItem* root) {
    QList<QQuickItem*> items;
    for (QQuickItem* item : root->childItems()) {
      if (!item->isVisible()) continue;
      items.append(item);
      items.append(visibleItems(item));
    }
    return items;
  }

  // A non-visual object (a popup) declared or loaded anywhere in the window.
  QObject* findObject(const QString& name) {
    if (auto* found = window->findChild<QObject*>(name)) return found;
    for (QQuickItem* item : visibleItems(window->contentItem())) {
      if (auto* found = item->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return found;
    }
    return nullptr;
  }

  // Items in Popups (the drawer) live under the window's overlay.
  QQuickItem* findInWindow(const QString& name) { return find(name, window->contentItem()); }

  void click(QQuickItem* item) {
    ASSERT_NE(item, nullptr);
    const QPointF center = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, center.toPoint());
  }

  std::optional<MessageFaults> faults;
  std::unique_ptr<QTemporaryDir> storeDir;
  std::shared_ptr<KeyValueStore> store;
  std::unique_ptr<state::ProviderContainer> scope;
  std::unique_ptr<QQmlApplicationEngine> engine;
  QQuickWindow* window = nullptr;
};

}  // namespace orvanta::testing
