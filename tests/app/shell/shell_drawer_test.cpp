// The home page's drawer: opening it, its entries in their order, the
// version line, the day/night switch and what the entries open.
#include <algorithm>

#include <QQmlComponent>

#include "features/inbox/presentation/inbox_prompt.h"
#include "features/navigation/application/app_menu_platform.h"
#include "tests/app/shell/shell_fixture.h"

namespace orvanta::testing {
namespace {

// Drives the home page's drawer in the real window with mouse clicks, then reads the outcome from
// QML properties, the router's stack and callbacks put in place of the browser and the theme
// handler. start() has to run first, because the lookups go through the window and engine it
// creates. Drawers and dialogs move over time, so the tests wait for a state before they check
// what depends on it. The URL opener is static and outlives the fixture's objects, so it is
// cleared in TearDown(). The tests that loop tear down and start again in every round.
class ShellDrawer : public ShellFixture {
 protected:
  QObject* drawer() { return findObject(QStringLiteral("homeDrawer")); }

  // The position slides between 0 and 1, so halfway through, at 0.5 for instance, both
  // drawerOpen() and drawerClosed() are false. Neither can stand for the negation of the other.
  // Both are also false when there is no drawer.
  bool drawerOpen() { return drawer() && drawer()->property("position").toReal() == 1.0; }
  bool drawerClosed() { return drawer() && drawer()->property("position").toReal() == 0.0; }

  void openDrawer() {
    // find() searches only below the current page, so the home page has to be on top here.
    click(find(QStringLiteral("menuButton")));
    // A failed assertion leaves only this helper, and the calling test runs on.
    ASSERT_TRUE(waitFor([&] { return drawerOpen(); }));
  }

  // The drawer's entries as their object names, top to bottom.
  QStringList entryOrder() {
    QList<QQuickItem*> rows;
    // This walk follows the item tree, whose order need not be the order on screen, hence the sort
    // by scene position below.
    for (QQuickItem* item : visibleItems(window->contentItem())) {
      if (item->objectName().startsWith(QLatin1String("drawerEntry_"))) rows.append(item);
    }
    std::sort(rows.begin(), rows.end(),
              [](QQuickItem* a, QQuickItem* b) { return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y(); });
    QStringList names;
    // The prefix "drawerEntry_" has 12 characters, so "drawerEntry_city" becomes "city".
    for (QQuickItem* row : rows) names.append(row->objectName().mid(12));
    return names;
  }

  void TearDown() override {
    // Openers set by the tests capture locals by reference, and those are gone once the test body
    // has returned. Clearing comes before the base tears the window down, so nothing can call into
    // them during that.
    AppMenuPlatform::setUrlOpener({});
    ShellFixture::TearDown();
  }
};

TEST_F(ShellDrawer, MenuButtonOpensTheDrawerWithItsEntriesInOrder) {
  start(AppLanguage::english);
  EXPECT_TRUE(drawerClosed());
  openDrawer();
  // The divider carries an entry name too, so its place is checked along with the others.
  EXPECT_EQ(entryOrder(), (QStringList{"settings", "city", "qibla", "occasions", "backup", "divider", "inbox",
                                       "otherApps", "contact", "iranMap"}));
  EXPECT_EQ(findInWindow(QStringLiteral("drawerProductName"))->property("text").toString(), "Orvanta");
}

TEST_F(ShellDrawer, VersionLineFollowsThePrimaryCalendarsDigits) {
  start(AppLanguage::english);
  openDrawer();
  auto* version = findInWindow(QStringLiteral("drawerVersion"));
  // The number and the build come from testAppVersion(), 1.4.0 and 93. The words are English while
  // the digits are not: the calendar picks the digits, not the language.
  ASSERT_NE(version, nullptr);
  // The default primary calendar is the solar hijri one.
  EXPECT_EQ(version->property("text").toString(), QString::fromUtf8("Version ۱.۴.۰ (۹۳)"));
  shell().setPrimaryCalendar(CalendarSystem::gregorian);
  // Read without a wait on the same item: the open drawer has to update its text as soon as the
  // calendar changes.
  EXPECT_EQ(version->property("text").toString(), "Version 1.4.0 (93)");
}

TEST_F(ShellDrawer, AnEntryClosesTheDrawerAndOpensItsRoute) {
  const std::pair<const char*, const char*> cases[] = {
      {"settings", "/settings"}, {"city", "/city"},   {"qibla", "/qibla"},
      {"backup", "/backup"},     {"inbox", "/inbox"}, {"iranMap", "/iran-map"},
  };
  for (const auto& [entry, location] : cases) {
    SCOPED_TRACE(entry);
    start(AppLanguage::english);
    openDrawer();
    click(findInWindow(QStringLiteral("drawerEntry_") + QString::fromLatin1(entry)));
    ASSERT_TRUE(waitFor([&] { return drawerClosed(); }));
    EXPECT_EQ(router().currentLocation(), QString::fromLatin1(location));
    // Depth 2 is the home page with the opened page on top, so an entry pushes and does not
    // replace home.
    EXPECT_EQ(router().depth(), 2);
    // start() replaces the store and the scope before the engine, so without this the previous
    // window would outlive the scope it is attached to. The extra call after the last round does
    // no harm, as resetting empty pointers does nothing.
    TearDown();
  }
}

TEST_F(ShellDrawer, OccasionsOpenTheirScreenAndContactItsDialog) {
  start(AppLanguage::english);
  openDrawer();
  click(findInWindow(QStringLiteral("drawerEntry_occasions")));
  ASSERT_TRUE(waitFor([&] { return drawerClosed(); }));
  // A full-screen page without a location of its own.
  ASSERT_TRUE(waitFor([&] { return router().depth() == 2; }));
  // The location stays "/" for this page, so only the stack's top entry tells that it opened.
  EXPECT_EQ(router().stack().back().page, "MonthOccasionsScreen");
  EXPECT_EQ(router().currentLocation(), "/");
  ASSERT_TRUE(waitFor([&] { return findInWindow(QStringLiteral("occasionsClose")) != nullptr; }));
  // Both pages stand still before the next step (a pop during the push
  // transition leaves the home page out of view).
  auto* navigator = findInWindow(QStringLiteral("navigator"));
  ASSERT_TRUE(waitFor([&] { return !navigator->property("busy").toBool(); }));
  settle();
  click(findInWindow(QStringLiteral("occasionsClose")));
  ASSERT_TRUE(waitFor([&] { return router().depth() == 1; }));
  ASSERT_TRUE(waitFor([&] { return !navigator->property("busy").toBool(); }));
  settle();

  openDrawer();
  click(findInWindow(QStringLiteral("drawerEntry_contact")));
  // A dialog is a popup and not an item of the visual tree, so findInWindow() would miss it.
  auto* contact = findObject(QStringLiteral("contactDialog"));
  ASSERT_NE(contact, nullptr);
  EXPECT_TRUE(waitFor([&] { return contact->property("opened").toBool(); }));
  // A tap outside does not dismiss the contact form.
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  settle();
  // A popup that starts to close is no longer "opened", also while it fades.
  EXPECT_TRUE(contact->property("opened").toBool());
}

TEST_F(ShellDrawer, TheWindowShowsTheInboxPromptAndReportsItsClose) {
  start(AppLanguage::english);
  // The window listens to the scope's prompt, the one the root's services use.
  const auto prompt = scope->read(inboxPromptProvider);
  // Without a listening window the signal emitted below would reach no one.
  ASSERT_TRUE(prompt->hasWindow());
  bool closed = false;
  QObject::connect(prompt.get(), &InboxPrompt::closed, [&] { closed = true; });
  const QVariantMap notice{{"id", "n1"},   {"title", "Hello"}, {"body", "Body"},
                           {"seen", true}, {"survey", false},  {"questions", QVariantList{}}};
  emit prompt->showRequested(QVariantList{notice});
  // Looked up right after the signal with no wait, so the dialog has to be created while the
  // signal is being handled.
  auto* dialog = findObject(QStringLiteral("noticeDialog"));
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(waitFor([&] { return dialog->property("opened").toBool(); }));
  EXPECT_EQ(dialog->property("notice").toMap().value("title"), "Hello");
  // The report must come from closing; one sent already on opening would pass the last check
  // unnoticed.
  EXPECT_FALSE(closed);
  QMetaObject::invokeMethod(dialog, "close");
  EXPECT_TRUE(waitFor([&] { return closed; }));
}

TEST_F(ShellDrawer, OtherAppsOpensTheMakersPageAndSaysWhenTheBrowserFails) {
  QList<QUrl> opened;
  AppMenuPlatform::setUrlOpener([&](const QUrl& url) {
    opened.append(url);
    // False tells the caller that the browser did not open; the address is recorded all the same.
    return false;
  });
  start(AppLanguage::english);
  openDrawer();
  click(findInWindow(QStringLiteral("drawerEntry_otherApps")));
  ASSERT_TRUE(waitFor([&] { return drawerClosed(); }));
  // A failed attempt still counts as one, so this also shows that the opener is not called again.
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened.first(), AppMenuPlatform::developerPageUri(DistributionChannel::development));
  auto* snack = find(QStringLiteral("snackBar"));
  ASSERT_NE(snack, nullptr);
  EXPECT_EQ(snack->property("text").toString(), "Could not open the browser.");
}

TEST_F(ShellDrawer, ThemeSwitchAsksForTheOtherBrightness) {
  start(AppLanguage::english);
  std::vector<ThemePreference> asked;
  // The handler only records the request and leaves the theme as it is, which is why the test
  // applies the dark theme itself further down.
  shell().setThemeHandler([&](ThemePreference preference) { asked.push_back(preference); });
  openDrawer();
  auto* themeSwitch = findInWindow(QStringLiteral("themeSwitch"));
  ASSERT_NE(themeSwitch, nullptr);
  // The icon names the brightness a click would ask for, not the present one: start() applies
  // light, so it shows dark_mode.
  EXPECT_EQ(themeSwitch->property("iconName").toString(), "dark_mode");
  click(themeSwitch);
  ASSERT_EQ(asked, std::vector<ThemePreference>{ThemePreference::dark});

  ThemeObject::instance(*engine)->applyImmediately(AppPaletteId::emerald, Brightness::dark);
  EXPECT_EQ(themeSwitch->property("iconName").toString(), "light_mode");
  click(themeSwitch);
  EXPECT_EQ(asked.back(), ThemePreference::light);
}

TEST_F(ShellDrawer, StoreUpdatePromptOpensTheStoreOrDeclines) {
  QList<QUrl> opened;
  // Captured by reference, so changing it later alters the opener's answer without installing a
  // new one.
  bool browserWorks = true;
  AppMenuPlatform::setUrlOpener([&](const QUrl& url) {
    opened.append(url);
    return browserWorks;
  });
  start(AppLanguage::english);
  QQmlComponent component(engine.get());
  component.setData(
      "import QtQuick\nimport Orvanta\nStoreUpdateDialog { channel: 'bazaar'; versionLabel: '1.5.0';"
      " property var results: []; property string said;"
      " onFinished: (opened) => results = results.concat([opened]); onMessage: (text) => said = text }",
      QUrl(QStringLiteral("qrc:/store_update_test.qml")));
  // The pointer is local, so the dialog is destroyed when the test body ends, before TearDown()
  // destroys the window that is also its parent.
  std::unique_ptr<QObject> dialog(component.create());
  ASSERT_TRUE(dialog) << component.errorString().toStdString();
  // Two parents are needed: the QObject parent ties the dialog to the window's object tree, and
  // the "parent" property gives the popup a visual place there, so that findInWindow() and clicks
  // reach its buttons.
  dialog->setParent(window);
  dialog->setProperty("parent", QVariant::fromValue(window->contentItem()));
  // Reads the list afresh on every call. Answers are appended, so the sizes 1, 2 and 3 below mark
  // the three rounds.
  const auto results = [&] { return dialog->property("results").toList(); };

  QMetaObject::invokeMethod(dialog.get(), "open");
  ASSERT_TRUE(waitFor([&] { return dialog->property("opened").toBool(); }));
  // The invisible characters around the number isolate it as left-to-right text, so they belong to
  // the expected string.
  EXPECT_EQ(findInWindow(QStringLiteral("storeUpdateMessage"))->property("text").toString(),
            QString::fromUtf8("Version \u20661.5.0\u2069 is available on Cafe Bazaar."));
  click(findInWindow(QStringLiteral("storeUpdateLater")));
  ASSERT_TRUE(waitFor([&] { return results().size() == 1; }));
  EXPECT_FALSE(results().at(0).toBool());
  EXPECT_TRUE(opened.isEmpty());
  // The answer can arrive while the dialog is still fading; opening it again waits until it is
  // fully gone.
  ASSERT_TRUE(waitFor([&] { return !dialog->property("visible").toBool(); }));

  QMetaObject::invokeMethod(dialog.get(), "open");
  ASSERT_TRUE(waitFor([&] { return dialog->property("opened").toBool(); }));
  click(findInWindow(QStringLiteral("storeUpdateOpen")));
  ASSERT_TRUE(waitFor([&] { return results().size() == 2; }));
  EXPECT_TRUE(results().at(1).toBool());
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened.first(), AppMenuPlatform::storePageUri(DistributionChannel::bazaar));
  ASSERT_TRUE(waitFor([&] { return !dialog->property("visible").toBool(); }));

  // The browser fails: the prompt says so and answers false.
  browserWorks = false;
  QMetaObject::invokeMethod(dialog.get(), "open");
  ASSERT_TRUE(waitFor([&] { return dialog->property("opened").toBool(); }));
  click(findInWindow(QStringLiteral("storeUpdateOpen")));
  ASSERT_TRUE(waitFor([&] { return results().size() == 3; }));
  EXPECT_FALSE(results().at(2).toBool());
  EXPECT_EQ(dialog->property("said").toString(), "Could not open the browser.");
}

TEST_F(ShellDrawer, OpensFromTheReadingStartEdge) {
  for (AppLanguage language : {AppLanguage::persian, AppLanguage::arabic, AppLanguage::english}) {
    SCOPED_TRACE(static_cast<int>(language));
    start(language);
    openDrawer();
    const bool rtl = language != AppLanguage::english;
    EXPECT_EQ(drawer()->property("edge").toInt(), rtl ? Qt::RightEdge : Qt::LeftEdge);
    auto* header = findInWindow(QStringLiteral("drawerHeader"));
    ASSERT_NE(header, nullptr);
    const QPointF start = header->mapToScene({0, 0});
    // The left corner of the header lies beyond the middle only if the right-hand drawer is
    // narrower than half the window, so this check depends on the drawer's width as well as its
    // side.
    EXPECT_EQ(start.x() > window->width() / 2, rtl);
    // The logo sits at the start of the header.
    auto* logo = findInWindow(QStringLiteral("drawerLogo"));
    const qreal logoX = logo->mapToScene({0, 0}).x();
    const qreal switchX = findInWindow(QStringLiteral("themeSwitch"))->mapToScene({0, 0}).x();
    // Right to left, the logo has the larger x and the switch the smaller; in English it is the
    // reverse.
    EXPECT_EQ(logoX > switchX, rtl);
    TearDown();
  }
}

}  // namespace
}  // namespace orvanta::testing
