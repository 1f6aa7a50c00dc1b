/*
 * Builds the route table once and shares it by reference. page() ties a pattern to a page name and
 * a function that makes the page's typed arguments; buildTable adds page keys, a redirect and
 * child routes where they are needed. Those functions run later, once the matcher has found a
 * route, and read the matched location's parameters, giving defaults or leaving values out when
 * input is missing or malformed. The matcher takes the first route that uses up the path, so order
 * in the table counts.
 */
#include "core/app/router/route_table.h"

#include "core/calendar/iso_dates.h"

namespace orvanta {
namespace {

QVariantMap none(const RouteState&) { return {}; }

// An absent or unknown name falls back to the first entry, so "/prayer-settings/adhan" without a
// time opens for "fajr".
QString prayerTimeOrFajr(const QString& name) {
  return prayerTimeNames().contains(name) ? name : prayerTimeNames().first();
}

// An ISO day read as days are read everywhere else: numbers beyond a month
// roll over ("2024-02-30" is 1 March). Text that is not a day reads as none;
// the page gets the day's canonical "yyyy-MM-dd" form.
QVariant isoDayOrNone(const QString& text) {
  // An absent parameter arrives as a null string and gives an invalid QVariant, the same result as
  // text that is not a day.
  if (text.isNull()) return {};
  const auto day = IsoDates::tryParse(text.toStdString());
  if (!day) return {};
  return QString::fromStdString(IsoDates::format(*day));
}

bool extraIsTrue(const RouteState& state) {
  // The type is checked first because toBool() would also accept other types, such as the number
  // 1.
  return state.extra.typeId() == QMetaType::Bool && state.extra.toBool();
}

RouteDefinition page(const char* pattern, const char* name,
                     std::function<QVariantMap(const RouteState&)> arguments = none) {
  RouteDefinition route;
  route.pattern = QString::fromLatin1(pattern);
  route.page = QString::fromLatin1(name);
  route.arguments = std::move(arguments);
  return route;
}

std::vector<RouteDefinition> buildTable() {
  std::vector<RouteDefinition> routes;

  auto home = page("/", "DashboardScreen", [](const RouteState& s) {
    // Any value but "weather", or none at all, selects the calendar.
    const bool weather = s.location.queryValue(QStringLiteral("tab")) == QLatin1String("weather");
    return QVariantMap{{QStringLiteral("tab"), weather ? QStringLiteral("weather") : QStringLiteral("calendar")}};
  });
  // The default key would be "/" for both tabs. These keys tell them apart, while "/" and
  // "/?tab=calendar" share "dashboard-calendar".
  home.pageKey = [](const RouteState& s) {
    return s.location.queryValue(QStringLiteral("tab")) == QLatin1String("weather")
               ? QStringLiteral("dashboard-weather")
               : QStringLiteral("dashboard-calendar");
  };
  routes.push_back(home);
  routes.push_back(page("/settings", "SettingsScreen"));
  // The same page name serves "/city" below; the mapOnly argument tells the two uses apart.
  routes.push_back(page("/iran-map", "CityPickerScreen", [](const RouteState&) {
    return QVariantMap{{QStringLiteral("mapOnly"), true}, {QStringLiteral("openedFromSettings"), false}};
  }));
  routes.push_back(page("/settings/map", "MapSettingsScreen"));
  routes.push_back(page("/backup", "BackupScreen"));
  routes.push_back(page("/inbox", "InboxScreen"));
  routes.push_back(page("/widgets", "HomeWidgetGallery"));
  routes.push_back(page("/settings/persistent-notification", "PersistentNotificationScreen"));
  routes.push_back(page("/settings/voice", "VoiceSettingsScreen"));

  auto configure = page("/widgets/configure", "HomeWidgetConfigurationScreen", [](const RouteState& s) {
    bool ok = false;
    const int id = s.location.queryValue(QStringLiteral("id")).toInt(&ok);
    const QString kind = s.location.queryValue(QStringLiteral("kind"));
    // A missing or non-numeric id becomes 0. Only an absent kind becomes "weather": "kind=" stays
    // an empty string, because queryValue returns null just for absent names.
    return QVariantMap{{QStringLiteral("id"), ok ? id : 0},
                       {QStringLiteral("kind"), kind.isNull() ? QStringLiteral("weather") : kind}};
  });
  // The whole location is the key, so "?id=1" and "?id=2" count as different pages.
  configure.pageKey = [](const RouteState& s) { return s.locationText; };
  routes.push_back(configure);

  routes.push_back(page("/prayer-settings/reliability", "PrayerReliabilityScreen", [](const RouteState& s) {
    // The flag travels in the extra value, not in the text, so opening this location by text alone
    // gives false.
    return QVariantMap{{QStringLiteral("fromSetup"), extraIsTrue(s)}};
  }));

  RouteDefinition weather;
  weather.pattern = QStringLiteral("/weather");
  // The target replaces the whole location, so a query given to "/weather" is dropped. The route
  // needs no page, since the matcher starts over before reading one.
  weather.redirect = QStringLiteral("/?tab=weather");
  routes.push_back(weather);

  auto stations = page("/air-stations", "StationAirQualityScreen", [](const RouteState& s) {
    const QString city = s.location.queryValue(QStringLiteral("city"));
    const QString state = s.location.queryValue(QStringLiteral("state"));
    QVariantMap arguments;
    // Both parts are required; with only one of them the initialCity key is left out altogether.
    if (!city.isEmpty() && !state.isEmpty()) {
      arguments.insert(QStringLiteral("initialCity"),
                       QVariantMap{{QStringLiteral("name"), city}, {QStringLiteral("state"), state}});
    }
    return arguments;
  });
  // Each city and state pair has its own key: "A" and "B" give "air-stations|A|B", and no query
  // gives "air-stations||". Passing both values to one arg() call keeps a "%2" inside the city
  // from being replaced.
  stations.pageKey = [](const RouteState& s) {
    return QStringLiteral("air-stations|%1|%2")
        .arg(s.location.queryValue(QStringLiteral("city")), s.location.queryValue(QStringLiteral("state")));
  };
  routes.push_back(stations);

  routes.push_back(page("/city", "CityPickerScreen", [](const RouteState& s) {
    return QVariantMap{{QStringLiteral("mapOnly"), false}, {QStringLiteral("openedFromSettings"), extraIsTrue(s)}};
  }));
  routes.push_back(page("/prayer-settings", "PrayerSettingsScreen"));
  routes.push_back(page("/prayer-times/monthly", "MonthlyPrayerTimesScreen"));
  routes.push_back(page("/settings/work-shifts", "WorkShiftSettingsScreen"));
  routes.push_back(page("/work-shifts/schedule", "WorkShiftScheduleScreen"));
  routes.push_back(page("/prayer-settings/adhan", "MuezzinPickerScreen", [](const RouteState& s) {
    return QVariantMap{{QStringLiteral("time"), prayerTimeOrFajr(s.location.queryValue(QStringLiteral("time")))}};
  }));
  routes.push_back(page("/settings/calculations", "CalculationSettingsScreen"));
  routes.push_back(page("/prayer-settings/time/:time", "PrayerAlertSettingsScreen", [](const RouteState& s) {
    return QVariantMap{{QStringLiteral("time"), prayerTimeOrFajr(s.pathParameters.value(QStringLiteral("time")))}};
  }));
  routes.push_back(page("/qibla", "QiblaScreen"));

  auto reminders = page("/reminders", "RemindersScreen");
  // Must come before ":id", which would otherwise take "/reminders/new" as a reminder with the id
  // "new". As a child route it also brings the RemindersScreen page beneath it.
  reminders.children.push_back(page("new", "ReminderEditorScreen", [](const RouteState& s) {
    return QVariantMap{{QStringLiteral("isNew"), true},
                       {QStringLiteral("date"), isoDayOrNone(s.location.queryValue(QStringLiteral("date")))}};
  }));
  reminders.children.push_back(page(":id", "ReminderEditorScreen", [](const RouteState& s) {
    return QVariantMap{{QStringLiteral("isNew"), false},
                       {QStringLiteral("id"), s.pathParameters.value(QStringLiteral("id"))},
                       {QStringLiteral("occurrence"),
                        isoDayOrNone(s.location.queryValue(QStringLiteral("occurrence")))}};
  }));
  // push_back copies the definition, so children have to be added before this point.
  routes.push_back(reminders);
  return routes;
}

}  // namespace

const std::vector<RouteDefinition>& appRouteTable() {
  // Built on the first call and never changed afterwards; the matcher holds pointers to these
  // entries while it resolves a location.
  static const std::vector<RouteDefinition> table = buildTable();
  return table;
}

const QStringList& prayerTimeNames() {
  // "fajr" has to stay first, because prayerTimeOrFajr uses the first entry as its fallback.
  static const QStringList names{QStringLiteral("fajr"),   QStringLiteral("sunrise"), QStringLiteral("dhuhr"),
                                 QStringLiteral("asr"),    QStringLiteral("sunset"),  QStringLiteral("maghrib"),
                                 QStringLiteral("isha"),   QStringLiteral("midnight")};
  return names;
}

}  // namespace orvanta
