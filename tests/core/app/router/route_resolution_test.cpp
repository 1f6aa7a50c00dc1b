/*
 * Checks how a location string turns into a list of pages and how a router stacks those pages. The
 * table tests call resolveLocation directly or through leaf, which keeps just the last page of the
 * result. The builder test covers the helpers that write such locations, and the next one covers
 * the choice of a start location. The stack tests drive a Router through pushes, pops and
 * replacements and count the signals it sends. A test that needs a Router makes its own, so no
 * stack carries over.
 */
#include <gtest/gtest.h>

#include "core/app/router/app_routes.h"
#include "core/app/router/initial_location.h"
#include "core/app/router/route_matcher.h"
#include "core/app/router/router.h"

using namespace orvanta;

namespace {

// Parent pages come first in a resolution, so the last page is the one the location names. An
// empty list records a failure and still returns a default match, which keeps back() from being
// called on nothing. EXPECT is used because ASSERT returns without a value and works in void
// functions only.
RouteMatch leaf(const QString& location, const QVariant& extra = {}) {
  auto resolution = resolveLocation(location, extra);
  EXPECT_FALSE(resolution.pages.empty()) << location.toStdString();
  return resolution.pages.empty() ? RouteMatch{} : resolution.pages.back();
}

}  // namespace

TEST(RouteTable, EveryRouteResolvesToItsPage) {
  // Some paths share a page, such as "/" and "/weather" or "/reminders/new" and "/reminders/abc".
  // The page name alone can't tell those apart, so the later tests compare their arguments.
  const std::vector<std::pair<const char*, const char*>> table{
      {"/", "DashboardScreen"},
      {"/settings", "SettingsScreen"},
      {"/iran-map", "CityPickerScreen"},
      {"/settings/map", "MapSettingsScreen"},
      {"/backup", "BackupScreen"},
      {"/inbox", "InboxScreen"},
      {"/widgets", "HomeWidgetGallery"},
      {"/settings/persistent-notification", "PersistentNotificationScreen"},
      {"/settings/voice", "VoiceSettingsScreen"},
      {"/widgets/configure", "HomeWidgetConfigurationScreen"},
      {"/prayer-settings/reliability", "PrayerReliabilityScreen"},
      {"/weather", "DashboardScreen"},
      {"/air-stations", "StationAirQualityScreen"},
      {"/city", "CityPickerScreen"},
      {"/prayer-settings", "PrayerSettingsScreen"},
      {"/prayer-times/monthly", "MonthlyPrayerTimesScreen"},
      {"/settings/work-shifts", "WorkShiftSettingsScreen"},
      {"/work-shifts/schedule", "WorkShiftScheduleScreen"},
      {"/prayer-settings/adhan", "MuezzinPickerScreen"},
      {"/settings/calculations", "CalculationSettingsScreen"},
      {"/prayer-settings/time/isha", "PrayerAlertSettingsScreen"},
      {"/qibla", "QiblaScreen"},
      {"/reminders", "RemindersScreen"},
      {"/reminders/new", "ReminderEditorScreen"},
      {"/reminders/abc", "ReminderEditorScreen"},
  };
  for (const auto& [location, page] : table) {
    const auto resolution = resolveLocation(QString::fromUtf8(location));
    EXPECT_FALSE(resolution.unknown) << location;
    // This one must stop the test, because the next line calls back() on the list.
    ASSERT_FALSE(resolution.pages.empty()) << location;
    EXPECT_EQ(resolution.pages.back().page.toStdString(), page) << location;
  }
}

TEST(RouteTable, UnknownLocationsFallBackToHome) {
  // "/reminders/a/b" has one segment more than the id route takes, so it is unknown although
  // "/reminders/abc" is not.
  for (const char* location : {"/nowhere", "/settings/nowhere", "/reminders/a/b", "", "::bad::"}) {
    const auto resolution = resolveLocation(QString::fromUtf8(location));
    EXPECT_TRUE(resolution.unknown) << location;
    // The bad text is not kept. The location reads as home as well, and the unknown flag records
    // the fallback.
    EXPECT_EQ(resolution.location, "/") << location;
    ASSERT_EQ(resolution.pages.size(), 1u);
    EXPECT_EQ(resolution.pages[0].page, "DashboardScreen");
  }
}

TEST(RouteTable, WeatherRedirectsToTheWeatherTab) {
  const auto resolution = resolveLocation("/weather");
  EXPECT_TRUE(resolution.redirected);
  // A redirect reports the target as its location, not the path that was asked for.
  EXPECT_EQ(resolution.location, "/?tab=weather");
  EXPECT_EQ(resolution.pages.back().arguments.value("tab"), "weather");
  // The two home tabs are different pages.
  EXPECT_NE(leaf("/?tab=weather").pageKey, leaf("/").pageKey);
  // An unrecognised tab name falls back to the calendar tab instead of making the location
  // unknown.
  EXPECT_EQ(leaf("/?tab=other").arguments.value("tab"), "calendar");
}

TEST(RouteTable, PageArgumentsFollowTheirRules) {
  auto configure = leaf("/widgets/configure?kind=prayer&id=7");
  EXPECT_EQ(configure.arguments.value("id").toInt(), 7);
  EXPECT_EQ(configure.arguments.value("kind"), "prayer");
  // An id that is not a number reads as 0 and a missing kind becomes weather, so a poor query
  // still opens the page.
  configure = leaf("/widgets/configure?id=x");
  EXPECT_EQ(configure.arguments.value("id").toInt(), 0);
  EXPECT_EQ(configure.arguments.value("kind"), "weather");
  // The id is part of the key, which keeps the configuration pages of two widgets apart.
  EXPECT_NE(leaf("/widgets/configure?id=1").pageKey, leaf("/widgets/configure?id=2").pageKey);

  // The city needs both its name and its state. A missing state and an empty one both leave
  // initialCity out altogether.
  EXPECT_FALSE(leaf("/air-stations?city=Tehran").arguments.contains("initialCity"));
  EXPECT_FALSE(leaf("/air-stations?city=Tehran&state=").arguments.contains("initialCity"));
  // The query is percent-decoded, so "Tehran%20Province" arrives with a plain space.
  const auto city = leaf("/air-stations?city=Tehran&state=Tehran%20Province").arguments.value("initialCity").toMap();
  EXPECT_EQ(city.value("name"), "Tehran");
  EXPECT_EQ(city.value("state"), "Tehran Province");
  EXPECT_NE(leaf("/air-stations?city=A&state=B").pageKey, leaf("/air-stations?city=C&state=B").pageKey);

  // A time the route does not accept, here "noon", becomes fajr. The adhan page uses the same
  // value when its query has no time.
  EXPECT_EQ(leaf("/prayer-settings/time/noon").arguments.value("time"), "fajr");
  EXPECT_EQ(leaf("/prayer-settings/time/maghrib").arguments.value("time"), "maghrib");
  EXPECT_EQ(leaf("/prayer-settings/adhan").arguments.value("time"), "fajr");
  EXPECT_EQ(leaf("/prayer-settings/adhan?time=isha").arguments.value("time"), "isha");

  // The extra value counts only when it is a real bool. QVariant's own toBool would turn the
  // string "true" and the number 1 into true, so the false results here depend on a check of the
  // type.
  EXPECT_TRUE(leaf("/city", true).arguments.value("openedFromSettings").toBool());
  EXPECT_FALSE(leaf("/city", QStringLiteral("true")).arguments.value("openedFromSettings").toBool());
  // "/city" and "/iran-map" open the same page, and mapOnly is what separates them.
  EXPECT_FALSE(leaf("/city").arguments.value("mapOnly").toBool());
  EXPECT_TRUE(leaf("/iran-map").arguments.value("mapOnly").toBool());
  EXPECT_TRUE(leaf("/prayer-settings/reliability", true).arguments.value("fromSetup").toBool());
  EXPECT_FALSE(leaf("/prayer-settings/reliability", 1).arguments.value("fromSetup").toBool());
}

TEST(RouteTable, ReminderChildren) {
  // The parent list comes first and the editor second. A date that can't be read leaves an invalid
  // variant and does not make the route fail.
  const auto fresh = resolveLocation("/reminders/new?date=abc");
  ASSERT_EQ(fresh.pages.size(), 2u);
  EXPECT_EQ(fresh.pages[0].page, "RemindersScreen");
  EXPECT_TRUE(fresh.pages[1].arguments.value("isNew").toBool());
  EXPECT_FALSE(fresh.pages[1].arguments.value("date").isValid());
  EXPECT_EQ(leaf("/reminders/new?date=2025-03-21").arguments.value("date"), "2025-03-21");
  // Days roll over as in every other reading of an ISO day.
  EXPECT_EQ(leaf("/reminders/new?date=2024-02-30").arguments.value("date"), "2024-03-01");
  // Month 13 of 2025 carries into January 2026. The next case shows that single-digit fields are
  // accepted and padded.
  EXPECT_EQ(leaf("/reminders/new?date=2025-13-01").arguments.value("date"), "2026-01-01");
  EXPECT_EQ(leaf("/reminders/new?date=2025-3-7").arguments.value("date"), "2025-03-07");
  // A day needs three numeric parts with nothing after them. Anything less gives no date at all,
  // not a guess from the parts that could be read.
  for (const char* bad : {"", "2025", "2025-03", "2025-x-01", "2025-03-01x"}) {
    EXPECT_FALSE(leaf(QStringLiteral("/reminders/new?date=") + bad).arguments.value("date").isValid()) << bad;
  }
  // 2025 is not a leap year, so 29 February is one day past the month's end and becomes 1 March.
  EXPECT_EQ(leaf("/reminders/x?occurrence=2025-02-29").arguments.value("occurrence"), "2025-03-01");

  // The slash in the id is written as %2F, so the path still has a single segment after
  // "/reminders". Matching has to split the path before decoding it. Otherwise this id would look
  // like "/reminders/a/b", which is unknown.
  const auto edit = leaf(AppRoutes::reminderEdit("a/b c", QStringLiteral("2025-01-02")));
  EXPECT_FALSE(edit.arguments.value("isNew").toBool());
  EXPECT_EQ(edit.arguments.value("id"), "a/b c");
  EXPECT_EQ(edit.arguments.value("occurrence"), "2025-01-02");
  // The name is the route's own part of the pattern, while fullPattern includes the parent's.
  EXPECT_EQ(edit.name, ":id");
  EXPECT_EQ(edit.fullPattern, "/reminders/:id");
}

TEST(AppRoutesBuilders, SpellThePaths) {
  EXPECT_EQ(AppRoutes::alertFor("isha"), "/prayer-settings/time/isha");
  EXPECT_EQ(AppRoutes::muezzinFor("fajr"), "/prayer-settings/adhan?time=fajr");
  // Without a date the query is left out, question mark included.
  EXPECT_EQ(AppRoutes::reminderNew(), "/reminders/new");
  EXPECT_EQ(AppRoutes::reminderNew(QStringLiteral("2025-03-01")), "/reminders/new?date=2025-03-01");
  EXPECT_EQ(AppRoutes::reminderEdit("a/b"), "/reminders/a%2Fb");
  EXPECT_EQ(AppRoutes::reminderEdit("x", QStringLiteral("2025-03-01")), "/reminders/x?occurrence=2025-03-01");
  // The marks !~*'() stay as they are, as in JavaScript's encodeURIComponent, and é is written as
  // its two UTF-8 bytes, C3 and A9.
  EXPECT_EQ(AppRoutes::encodeUriComponent("a b!~*'()é"), "a%20b!~*'()%C3%A9");
}

TEST(InitialLocation, FromThePlatformRoute) {
  // Fewer routes are accepted at the start than the route table knows: "/qibla" and "/settings"
  // resolve elsewhere but give home here. "/weather" comes back with its redirect already applied.
  const std::vector<std::pair<const char*, const char*>> table{
      {"/", "/"},
      {"/weather", "/?tab=weather"},
      {"/widgets/configure?kind=prayer&id=7", "/widgets/configure?kind=prayer&id=7"},
      {"/widgets", "/widgets"},
      {"/settings/persistent-notification", "/settings/persistent-notification"},
      {"/?tab=weather", "/?tab=weather"},
      {"/air-stations?city=A&state=B", "/air-stations?city=A&state=B"},
      {"/qibla", "/"},
      {"/settings", "/"},
      {"", "/"},
  };
  for (const auto& [route, expected] : table) {
    EXPECT_EQ(initialLocationFor(QString::fromUtf8(route)).toStdString(), expected) << route;
  }
  Router router(initialLocationFor("/widgets/configure?kind=prayer&id=7"));
  // The start page stands alone on the stack, with no home page put beneath it.
  ASSERT_EQ(router.depth(), 1);
  EXPECT_EQ(router.stack().back().arguments.value("id").toInt(), 7);
}

TEST(RouterStack, PushNavigateAndPop) {
  Router router;
  int changes = 0;
  // A lambda connected without a context object runs inside the emitting call, so the counter is
  // up to date as soon as push or pop returns.
  QObject::connect(&router, &Router::stackChanged, [&] { ++changes; });
  ASSERT_EQ(router.depth(), 1);
  router.push("/settings");
  router.push("/prayer-settings/time/isha");
  EXPECT_EQ(router.depth(), 3);
  EXPECT_EQ(router.currentLocation(), "/prayer-settings/time/isha");
  EXPECT_TRUE(router.pop());
  // navigate replaces the whole stack, which held two pages at this point. The depth of 2
  // afterwards is the reminder list and its editor, with home and settings gone.
  router.navigate("/reminders/new");
  EXPECT_EQ(router.depth(), 2);  // a child route brings its parent's page
  router.navigate("/");
  EXPECT_EQ(router.depth(), 1);
  // The last page can't be popped. The call returns false and sends no signal.
  EXPECT_FALSE(router.pop());
  // Two pushes, one pop and two navigations make five. The refused pop adds nothing.
  EXPECT_EQ(changes, 5);
  EXPECT_EQ(router.pages().first().toMap().value("page"), "DashboardScreen");
}

TEST(RouterStack, APushAwaitingCloseIsReportedWhenItsPageLeaves) {
  Router router;
  std::vector<int> closed;
  QObject::connect(&router, &Router::pageClosed, [&](int ticket) { closed.push_back(ticket); });
  // The returned ticket is the number that pageClosed later reports for this page.
  const int widgets = router.pushAwaitingClose("/widgets");
  const int configure = router.pushAwaitingClose("/widgets/configure?kind=glance");
  EXPECT_NE(widgets, configure);
  EXPECT_EQ(router.depth(), 3);
  // This page is pushed without a ticket, so popping it reports nothing.
  router.push("/settings");
  EXPECT_TRUE(router.pop());  // a page above the awaited ones
  EXPECT_TRUE(closed.empty());
  EXPECT_TRUE(router.pop());
  EXPECT_EQ(closed, std::vector<int>{configure});
  // A new page at the same depth is not the awaited one.
  router.push("/settings");
  // Two pages leave here, settings and widgets, but just one ticket is added because settings had
  // none.
  router.popToRoot();
  EXPECT_EQ(closed, (std::vector<int>{configure, widgets}));
  // Replacing the stack closes every awaited page.
  const int again = router.pushAwaitingClose("/widgets");
  router.navigate("/widgets/configure");
  // The list still holds the two earlier tickets, so just its newest entry is compared.
  EXPECT_EQ(closed.back(), again);
}

TEST(RouterStack, AScreenWithoutALocationKeepsTheLocationBelowAndPopsToTheRoot) {
  Router router;
  router.pushScreen("MonthOccasionsScreen", {{"serial", 42}});
  router.pushScreen("MonthOccasionsScreen", {{"serial", 42}});
  ASSERT_EQ(router.depth(), 3);
  // These screens are pushed by name and have no location, so the router goes on reporting the one
  // beneath them.
  EXPECT_EQ(router.currentLocation(), "/");
  EXPECT_EQ(router.stack().back().arguments.value("serial").toInt(), 42);
  // Two screens with the same arguments are still two pages.
  EXPECT_NE(router.stack()[1].pageKey, router.stack()[2].pageKey);
  router.push("/reminders/new");
  // push adds only the page the location names, taking the depth from 3 to 4. navigate with the
  // same location would bring the reminder list too.
  EXPECT_EQ(router.depth(), 4);
  router.popToRoot();
  EXPECT_EQ(router.depth(), 1);
  EXPECT_EQ(router.pages().first().toMap().value("page"), "DashboardScreen");
}
