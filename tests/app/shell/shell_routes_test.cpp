// The shell's navigator over the route table: every route shows its page with
// its title, unknown locations and the redirect land on the home page, and
// the breadcrumb row navigates as its crumbs say.
#include <cmath>

#include <QQmlComponent>

#include "tests/app/shell/shell_fixture.h"

namespace orvanta::testing {
namespace {

// Adds nothing to ShellFixture; it only gives these tests a suite name of their own. The router,
// the navigator, the window and the find, click and settle helpers all come from the base.
class ShellRoutes : public ShellFixture {};

// A missing title item gives an empty string instead of a null access, so a test that expects a
// title fails with a readable comparison and the remaining rows still run.
QString titleOf(ShellFixture& f) {
  auto* title = f.find(QStringLiteral("appBarTitle"));
  return title ? title->property("text").toString() : QString();
}

// The object name of a home-widget page, or empty for other pages.
QString widgetScreenObject(const QString& page) {
  // The caller uses emptiness to pick its branch, so a page added to this group needs its own line
  // here. Without one it falls through the chain to the placeholder check.
  if (page == QLatin1String("HomeWidgetGallery")) return QStringLiteral("homeWidgetGallery");
  if (page == QLatin1String("HomeWidgetConfigurationScreen")) return QStringLiteral("homeWidgetConfigurationScreen");
  if (page == QLatin1String("PersistentNotificationScreen")) return QStringLiteral("persistentNotificationScreen");
  return {};
}

// The object name of a prayer settings screen, or empty for other pages.
QString prayerSettingsScreenObject(const QString& page) {
  // Works like widgetScreenObject, but the branch that uses it checks the screen's object alone
  // and leaves the title column out.
  if (page == QLatin1String("PrayerSettingsScreen")) return QStringLiteral("prayerSettingsScreen");
  if (page == QLatin1String("CalculationSettingsScreen")) return QStringLiteral("calculationSettingsScreen");
  if (page == QLatin1String("PrayerAlertSettingsScreen")) return QStringLiteral("prayerAlertSettingsScreen");
  if (page == QLatin1String("VoiceSettingsScreen")) return QStringLiteral("voiceSettingsScreen");
  if (page == QLatin1String("MonthlyPrayerTimesScreen")) return QStringLiteral("monthlyPrayerTimesScreen");
  return {};
}

// The shell is started once and the rows run in order, so each location is opened from the page
// the row before it left.
TEST_F(ShellRoutes, EveryRouteShowsItsPageWithItsTitle) {
  start(AppLanguage::english);
  struct Case {
    const char* location;
    const char* page;
    const char* title;  // empty for the home page
  };
  // Some rows carry awkward parameters on purpose of the match: "abc" is no date, yet the editor
  // must open, and the id in /reminders/a%2Fb holds an encoded slash that must not turn the path
  // into a deeper, unknown one.
  const Case cases[] = {
      {"/", "DashboardScreen", ""},
      {"/?tab=weather", "DashboardScreen", ""},
      {"/settings", "SettingsScreen", ""},
      {"/weather", "DashboardScreen", ""},
      {"/iran-map", "CityPickerScreen", "Iran map"},
      {"/city", "CityPickerScreen", "Choose city"},
      {"/settings/map", "MapSettingsScreen", "Map settings"},
      {"/backup", "BackupScreen", "Backup or restore"},
      {"/inbox", "InboxScreen", "Inbox"},
      {"/widgets", "HomeWidgetGallery", "Home screen widgets"},
      {"/settings/persistent-notification", "PersistentNotificationScreen", "Notification bar settings"},
      {"/settings/voice", "VoiceSettingsScreen", "Voice and speaking clock"},
      {"/widgets/configure?id=7&kind=prayer", "HomeWidgetConfigurationScreen", "Weather & clock"},
      {"/prayer-settings/reliability", "PrayerReliabilityScreen", "Adhan reliability"},
      {"/air-stations?city=Tehran&state=Tehran", "StationAirQualityScreen", "Air quality station map"},
      {"/prayer-settings", "PrayerSettingsScreen", "Prayer time settings"},
      {"/prayer-times/monthly", "MonthlyPrayerTimesScreen", "Monthly prayer times"},
      {"/settings/work-shifts", "WorkShiftSettingsScreen", "Work shifts"},
      {"/work-shifts/schedule", "WorkShiftScheduleScreen", "Work shift table"},
      {"/prayer-settings/adhan?time=isha", "MuezzinPickerScreen", "Choose muezzin"},
      {"/settings/calculations", "CalculationSettingsScreen", "Calculation settings"},
      {"/prayer-settings/time/noon", "PrayerAlertSettingsScreen", "Prayer alert"},
      {"/qibla", "QiblaScreen", "Qibla"},
      {"/reminders", "RemindersScreen", "Personal events"},
      {"/reminders/new?date=abc", "ReminderEditorScreen", "New event"},
      {"/reminders/a%2Fb?occurrence=2025-03-01", "ReminderEditorScreen", "Edit personal event"},
      // Unknown locations show the home page.
      {"/nowhere", "DashboardScreen", ""},
      {"/settings/nowhere", "DashboardScreen", ""},
  };
  for (const Case& c : cases) {
    // All rows share the same expectations, so a failure would not tell which location caused it
    // without this trace.
    SCOPED_TRACE(c.location);
    router().navigate(QString::fromUtf8(c.location));
    settle();
    // The name alone does not show that the page's content was made, so the chain below also looks
    // for the screen's own object.
    EXPECT_EQ(currentPageName(), QString::fromUtf8(c.page));
    if (QString::fromUtf8(c.page) == QLatin1String("SettingsScreen")) {
      EXPECT_NE(find(QStringLiteral("settingsScreen")), nullptr);
    } else if (QString::fromUtf8(c.page) == QLatin1String("RemindersScreen")) {
      EXPECT_NE(find(QStringLiteral("remindersScreen")), nullptr);
    } else if (QString::fromUtf8(c.page) == QLatin1String("ReminderEditorScreen")) {
      EXPECT_NE(find(QStringLiteral("reminderEditorScreen")), nullptr);
    } else if (QString::fromUtf8(c.page) == QLatin1String("BackupScreen")) {
      EXPECT_NE(find(QStringLiteral("backupScreen")), nullptr);
    } else if (QString::fromUtf8(c.page) == QLatin1String("MapSettingsScreen")) {
      EXPECT_NE(find(QStringLiteral("mapSettingsScreen")), nullptr);
      EXPECT_EQ(titleOf(*this), QString::fromUtf8(c.title));
    } else if (QString::fromUtf8(c.page) == QLatin1String("InboxScreen")) {
      EXPECT_NE(find(QStringLiteral("inboxScreen")), nullptr);
      EXPECT_EQ(titleOf(*this), QString::fromUtf8(c.title));
    } else if (QString::fromUtf8(c.page) == QLatin1String("StationAirQualityScreen")) {
      EXPECT_NE(find(QStringLiteral("stationAirQualityScreen")), nullptr);
      EXPECT_EQ(titleOf(*this), QString::fromUtf8(c.title));
    } else if (const QString screen = widgetScreenObject(QString::fromUtf8(c.page)); !screen.isEmpty()) {
      // The name comes from the condition's own initializer: HomeWidgetGallery gives
      // homeWidgetGallery, while an empty name would have moved on to the next branch.
      EXPECT_NE(find(screen), nullptr);
      EXPECT_EQ(titleOf(*this), QString::fromUtf8(c.title));
    } else if (QString::fromUtf8(c.page) == QLatin1String("MuezzinPickerScreen")) {
      EXPECT_NE(find(QStringLiteral("muezzinPickerScreen")), nullptr);
    } else if (QString::fromUtf8(c.page) == QLatin1String("PrayerReliabilityScreen")) {
      EXPECT_NE(find(QStringLiteral("prayerReliabilityScreen")), nullptr);
    } else if (QString::fromUtf8(c.page) == QLatin1String("WorkShiftSettingsScreen")) {
      EXPECT_NE(find(QStringLiteral("workShiftSettingsScreen")), nullptr);
      EXPECT_EQ(titleOf(*this), QString::fromUtf8(c.title));
    } else if (QString::fromUtf8(c.page) == QLatin1String("WorkShiftScheduleScreen")) {
      EXPECT_NE(find(QStringLiteral("workShiftScheduleScreen")), nullptr);
      EXPECT_EQ(titleOf(*this), QString::fromUtf8(c.title));
    } else if (const QString screen = prayerSettingsScreenObject(QString::fromUtf8(c.page)); !screen.isEmpty()) {
      // The prayer settings screens carry their own titles.
      EXPECT_NE(find(screen), nullptr);
    } else if (QString::fromUtf8(c.page) == QLatin1String("QiblaScreen")) {
      EXPECT_NE(find(QStringLiteral("qiblaScreen")), nullptr);
      EXPECT_EQ(titleOf(*this), QString::fromUtf8(c.title));
    } else if (QString::fromUtf8(c.page) == QLatin1String("CityPickerScreen")) {
      EXPECT_NE(find(QStringLiteral("cityPickerScreen")), nullptr);
      EXPECT_EQ(titleOf(*this), QString::fromUtf8(c.title));
    } else if (*c.title) {
      // A titled page lands here unless a branch above names it, so a new row for a page with a
      // screen of its own needs its branch first.
      EXPECT_NE(find(QStringLiteral("placeholderPage")), nullptr);
      EXPECT_EQ(titleOf(*this), QString::fromUtf8(c.title));
    } else {
      // Rows with an empty title end here, the unknown locations among them. /settings has an
      // empty title too, but the first branch has already taken it.
      EXPECT_NE(find(QStringLiteral("dashboardScreen")), nullptr);
    }
  }
}

// Builds home, settings and prayer settings, goes back one step by the button, then returns home,
// comparing the router's stack with the navigator's along the way.
TEST_F(ShellRoutes, PagesStayBelowPushedOnesAndBackPops) {
  start();
  router().push(QStringLiteral("/settings"));
  settle();
  // Kept to compare object identity after the pop; a rebuilt settings page would have the same
  // name but another address.
  QQuickItem* settingsHost = currentHost();
  router().push(QStringLiteral("/prayer-settings"));
  settle();
  EXPECT_EQ(navigator()->property("depth").toInt(), 3);
  EXPECT_EQ(currentPageName(), "PrayerSettingsScreen");
  // The back button is clicked only after the push transition has ended, since until then the
  // pages are still moving under the pointer.
  ASSERT_TRUE(waitFor([&] { return !navigator()->property("busy").toBool(); }));

  click(find(QStringLiteral("backButton")));
  ASSERT_TRUE(waitFor([&] { return currentPageName() == "SettingsScreen"; }));
  // The same page object, not a new one.
  EXPECT_EQ(currentHost(), settingsHost);
  // The click has to shrink the router's stack as well as the view: home and settings remain.
  EXPECT_EQ(router().depth(), 2);

  // The home page has no back button.
  router().navigate(QStringLiteral("/"));
  settle();
  // Navigating replaces the stack rather than adding to it, so the depth falls from 2 to 1.
  EXPECT_EQ(navigator()->property("depth").toInt(), 1);
  EXPECT_EQ(find(QStringLiteral("backButton")), nullptr);
}

// Calls the page's own openRoute from C++, which takes the request along the path a tap inside the
// page would start.
TEST_F(ShellRoutes, APageAsksForTheScreensItOpens) {
  start();
  router().push(QStringLiteral("/settings"));
  settle();
  auto* settings = find(QStringLiteral("settingsScreen"));
  ASSERT_NE(settings, nullptr);
  // invokeMethod looks the method up by name and argument types and returns false when nothing
  // fits, so this assertion also guards the signature of openRoute.
  ASSERT_TRUE(QMetaObject::invokeMethod(settings, "openRoute", Q_ARG(QString, QStringLiteral("/city")),
                                        Q_ARG(QVariant, QVariant(true))));
  EXPECT_EQ(router().currentLocation(), "/city");
  // Home, settings and city: the request pushes on top of the asking page and does not replace it.
  EXPECT_EQ(router().depth(), 3);
  // The push's extra object reached the city page's arguments.
  EXPECT_TRUE(router().stack().back().arguments.value("openedFromSettings").toBool());
}

// Page identity depends on the tab: the same tab keeps the host object, another tab makes a new
// one.
TEST_F(ShellRoutes, TheDashboardIsANewPageWhenItsTabChanges) {
  start();
  QQuickItem* calendar = currentHost();
  router().navigate(QStringLiteral("/?tab=calendar"));
  settle();
  // The shell started without a tab, so an unchanged host shows that a missing tab and
  // tab=calendar count as the same page.
  EXPECT_EQ(currentHost(), calendar);
  router().navigate(QStringLiteral("/weather"));
  settle();
  EXPECT_NE(currentHost(), calendar);
  // The path /weather has no query, so its route has to supply the tab argument itself.
  EXPECT_EQ(currentHost()->property("routeInfo").toMap().value("arguments").toMap().value("tab"), "weather");
}

// The weather tab ends its slide exactly over the tab view, also when the
// window is resized during the slide (right to left it used to stop part of a
// page, or a whole page, beside it).
TEST_F(ShellRoutes, WeatherTabSlidesOntoItsPageThroughAResize) {
  // Both reading directions are run, because the tab's scroll position is counted from opposite
  // sides in them.
  for (AppLanguage language : {AppLanguage::persian, AppLanguage::english}) {
    SCOPED_TRACE(static_cast<int>(language));
    start(language);
    router().navigate(QStringLiteral("/weather"));
    // The new page starts its slide to the weather tab as soon as it is
    // made: resize the window right then.
    QQuickItem *tabs = nullptr, *weather = nullptr, *list = nullptr;
    // The items are looked up again on each poll, since they exist only once the new page is made.
    // The list is taken from the tab view, so a non-null list also proves that tabs is set.
    ASSERT_TRUE(waitFor([&] {
      tabs = find(QStringLiteral("homeTabs"));
      weather = find(QStringLiteral("homeWeatherTab"));
      list = tabs ? tabs->property("contentItem").value<QQuickItem*>() : nullptr;
      return list && weather;
    }));
    window->resize(599, window->height());
    // Three things must hold together: the list is at rest, the tab view has already taken the new
    // width, and the left edges differ by less than half a pixel. Without the width check, a state
    // from before the resize could pass. Scene coordinates are needed because the weather page
    // sits inside the scrolled content.
    auto aligned = [&] {
      return !list->property("moving").toBool() && tabs->width() == 599 &&
             std::abs(weather->mapToScene({0, 0}).x() - tabs->mapToScene({0, 0}).x()) < 0.5;
    };
    EXPECT_TRUE(waitFor(aligned)) << "weather page at " << weather->mapToScene({0, 0}).x();
    settle();
    // Checked again after settling, so that a position that was right for one moment and then
    // drifted does not pass.
    EXPECT_TRUE(aligned());
    // Ends this language's shell before the next start. The test framework calls TearDown once
    // more after the body, so it must bear being run twice.
    TearDown();
  }
}

// The picker is pushed straight onto home, so the stack is home and picker, and the isha page its
// crumb names is not in it.
TEST_F(ShellRoutes, CrumbOfAParentNotOnTheStackOpensItAboveHome) {
  start();
  router().push(QStringLiteral("/prayer-settings/adhan?time=isha"));
  // A busy machine may still be running the push transition.
  ASSERT_TRUE(waitFor([&] { return !navigator()->property("busy").toBool(); }));
  settle();
  ASSERT_EQ(currentPageName(), "MuezzinPickerScreen");

  // A crumb's object name is "crumb_" followed by the path it leads to, which lets a test click a
  // parent by its location.
  click(find(QStringLiteral("crumb_/prayer-settings/time/isha")));
  ASSERT_TRUE(waitFor([&] { return currentPageName() == "PrayerAlertSettingsScreen"; }));
  settle();
  // Still 2: the picker is taken off before the alert page goes on. A plain push would have given
  // 3.
  EXPECT_EQ(router().depth(), 2);
  EXPECT_EQ(navigator()->property("depth").toInt(), 2);
  EXPECT_EQ(router().currentLocation(), "/prayer-settings/time/isha");

  click(find(QStringLiteral("crumbHome")));
  ASSERT_TRUE(waitFor([&] { return currentPageName() == "DashboardScreen"; }));
  EXPECT_EQ(router().depth(), 1);
}

// Here the crumb's target lies two pages below the top, so the click has to remove pages and add
// none.
TEST_F(ShellRoutes, CrumbOfAParentOnTheStackPopsBackToIt) {
  start();
  router().push(QStringLiteral("/prayer-settings"));
  router().push(QStringLiteral("/prayer-settings/time/isha"));
  router().push(QStringLiteral("/prayer-settings/adhan?time=isha"));
  // A busy machine may still be running the push transitions.
  ASSERT_TRUE(waitFor([&] { return !navigator()->property("busy").toBool(); }));
  settle();
  // Holds the top item, and serves to require that all three pushes have landed: a depth other
  // than 4 gives null and stops the test before the click.
  QQuickItem* prayerSettings = navigator()->property("depth").toInt() == 4
                                   ? qvariant_cast<QQuickItem*>(navigator()->property("currentItem"))
                                   : nullptr;
  ASSERT_NE(prayerSettings, nullptr);

  click(find(QStringLiteral("crumb_/prayer-settings")));
  ASSERT_TRUE(waitFor([&] { return currentPageName() == "PrayerSettingsScreen"; }));
  // From 4 to 2: the picker and the isha page both go in one click, leaving home and prayer
  // settings.
  EXPECT_EQ(router().depth(), 2);
  EXPECT_EQ(navigator()->property("depth").toInt(), 2);
}

// Counts instead of finding the first match, so a doubled crumb or separator is noticed. Hidden
// items are left out, and the name must match exactly.
int visibleCount(ShellFixture& f, QQuickItem* root, const QString& name) {
  int count = 0;
  for (QQuickItem* item : f.visibleItems(root)) count += item->objectName() == name ? 1 : 0;
  return count;
}

// Qibla has no parent crumbs, so each part must appear exactly once; a second separator would mean
// a gap for a parent that is not there.
TEST_F(ShellRoutes, RowWithoutParentsIsHomeSeparatorAndTitle) {
  start();
  router().push(QStringLiteral("/qibla"));
  settle();
  auto* row = find(QStringLiteral("breadcrumbs"));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(visibleCount(*this, row, QStringLiteral("crumbHome")), 1);
  EXPECT_EQ(visibleCount(*this, row, QStringLiteral("crumbSeparator")), 1);
  EXPECT_EQ(visibleCount(*this, row, QStringLiteral("crumbTitle")), 1);
  auto* pill = find(QStringLiteral("crumbTitleText"), row);
  ASSERT_NE(pill, nullptr);
  EXPECT_EQ(pill->property("text").toString(), "Qibla");
}

// Builds the bar by itself from inline QML, so that title, parents and width can be chosen freely;
// the started shell lends its engine and window.
TEST_F(ShellRoutes, LongTitleIsCutInItsPillAndTheRowScrolls) {
  start();
  QQmlComponent component(engine.get());
  component.setData(
      "import QtQuick\nimport Orvanta\nAppNavigationBar { width: 360; title: 'A very long title of a screen that "
      "never fits into its pill'; parents: [{label: 'Settings of everything', path: '/settings'}, {label: "
      "'Prayer time settings of everything', path: '/prayer-settings'}] }",
      QUrl(QStringLiteral("qrc:/long_title_test.qml")));
  // The unique_ptr stays the owner: setParentItem below sets only the visual parent. The bar is
  // therefore deleted at the end of the body, before TearDown.
  std::unique_ptr<QObject> object(component.create());
  ASSERT_TRUE(object) << component.errorString().toStdString();
  auto* bar = qobject_cast<QQuickItem*>(object.get());
  bar->setParentItem(window->contentItem());
  settle();
  // A loaded machine may lay the row out a little later.
  QQuickItem* pill = nullptr;
  // The assignment inside the condition is intended: the poll stores the pill as soon as it
  // exists, and the checks below use it.
  ASSERT_TRUE(waitFor([&] { return (pill = find(QStringLiteral("crumbTitle"), bar)) != nullptr; }));
  EXPECT_EQ(bar->height(), 56 + 48);
  EXPECT_LE(pill->width(), 220);
  // truncated is true only when the text was really cut, which a width limit by itself would not
  // show.
  EXPECT_TRUE(find(QStringLiteral("crumbTitleText"), bar)->property("truncated").toBool());
  auto* row = find(QStringLiteral("breadcrumbs"), bar);
  // The row can scroll only if its content is wider than itself; the next check makes sure that
  // dragging is switched on as well.
  EXPECT_GT(row->property("contentWidth").toReal(), row->width());
  EXPECT_TRUE(row->property("interactive").toBool());
}

// English is the control: the same checks run with the opposite order expected, so a row that is
// mirrored in every language fails too.
TEST_F(ShellRoutes, PersianMirrorsTheBarAndTheRow) {
  for (AppLanguage language : {AppLanguage::persian, AppLanguage::arabic, AppLanguage::english}) {
    SCOPED_TRACE(static_cast<int>(language));
    start(language);
    router().push(QStringLiteral("/settings/map"));
    settle();
    auto* row = find(QStringLiteral("breadcrumbs"));
    ASSERT_NE(row, nullptr);
    const bool rtl = language != AppLanguage::english;
    // Pages slide in from the side the reading starts on.
    EXPECT_EQ(navigator()->property("mirrored").toBool(), rtl);
    // The effective direction includes inherited mirroring, so it shows what the row really does
    // and not just what was set on it.
    EXPECT_EQ(row->property("effectiveLayoutDirection").toInt(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
    // Positions are compared in scene coordinates, because an item's own x is relative to its
    // parent. From right to left, home has the largest x and the title the smallest.
    const qreal homeX = find(QStringLiteral("crumbHome"), row)->mapToScene({0, 0}).x();
    const qreal settingsX = find(QStringLiteral("crumb_/settings"), row)->mapToScene({0, 0}).x();
    const qreal titleX = find(QStringLiteral("crumbTitle"), row)->mapToScene({0, 0}).x();
    if (rtl) {
      EXPECT_GT(homeX, settingsX);
      EXPECT_GT(settingsX, titleX);
    } else {
      EXPECT_LT(homeX, settingsX);
      EXPECT_LT(settingsX, titleX);
    }
    const qreal backX = find(QStringLiteral("backButton"))->mapToScene({0, 0}).x();
    // Comparing two booleans covers both directions at once: the button must be in the right half
    // for Persian and Arabic and must not be there for English.
    EXPECT_EQ(backX > window->width() / 2, rtl);
    const QString home = find(QStringLiteral("crumbHome"), row)->property("label").toString();
    EXPECT_EQ(home, language == AppLanguage::persian  ? QString::fromUtf8("خانه")
                    : language == AppLanguage::arabic ? QString::fromUtf8("الرئيسية")
                                                      : QStringLiteral("Home"));
    TearDown();
  }
}

}  // namespace
}  // namespace orvanta::testing
