// Home-widget configuration and texts, for comparisons against independent
// references.
#include "probe_registry.h"

#include <string>

#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/prayer/zoned_times.h"
#include "features/home_widgets/application/widget_snapshot.h"
#include "features/home_widgets/domain/home_widget_config.h"
#include "features/home_widgets/domain/persistent_notification_settings.h"
#include "features/home_widgets/l10n/widget_labels.h"
#include "features/home_widgets/l10n/widget_remaining.h"
#include "features/home_widgets/presentation/widget_forecast_chart.h"
#include "features/reminders/domain/reminder.h"

namespace {

using orvanta::probe::Json;
using orvanta::probe::ProbeError;
using orvanta::probe::requireField;

// {"json"} → the configuration read from any JSON value, written back.
Json config(const Json& request) { return orvanta::HomeWidgetConfig::fromJson(requireField(request, "json")).toJson(); }

// {"minutes", "language"} → {"text"}
Json remaining(const Json& request) {
  // Only JSON integers pass, so 90.0 is refused; negative values are handed on to widgetRemaining.
  const Json& minutes = requireField(request, "minutes");
  if (!minutes.is_number_integer()) throw ProbeError("\"minutes\" must be a whole number");
  const Json& language = requireField(request, "language");
  if (!language.is_string()) throw ProbeError("\"language\" must be a text");
  // The formatter is built from the language the labels settled on, not from the request's text,
  // so the digits and the words of the answer always belong to the same language.
  const orvanta::WidgetLabels labels(language.get<std::string>());
  const orvanta::CalendarDateFormatter formatter(labels.language());
  return Json{{"text", orvanta::widgetRemaining(minutes.get<std::int64_t>(), formatter, labels)}};
}

// {"now", "language", "primaryCalendar", "place", "occasions"?} → the snapshot
// with default prayer and notification settings, no personal events and no
// weather. "now" is an ISO-8601 instant; the device is taken to be at the
// place, so today is the place's civil date; "occasions" are feed items.
Json snapshot(const Json& request) {
  // The required fields are all checked before the inputs are filled, so a bad request fails with
  // a message naming the field and not inside the builder.
  const Json& now = requireField(request, "now");
  if (!now.is_string()) throw ProbeError("\"now\" must be an ISO-8601 instant");
  const Json& language = requireField(request, "language");
  if (!language.is_string()) throw ProbeError("\"language\" must be a text");
  const auto parsedLanguage = orvanta::tryParseAppLanguage(language.get<std::string>());
  if (!parsedLanguage) throw ProbeError("unknown language");
  const Json& calendar = requireField(request, "primaryCalendar");
  // A value that is not a string is folded into "no calendar", so it ends in the same error as an
  // unknown name.
  const auto primary =
      calendar.is_string() ? orvanta::calendarSystemFromName(calendar.get<std::string>()) : std::nullopt;
  if (!primary) throw ProbeError("unknown \"primaryCalendar\"");
  const auto place = orvanta::weather::WeatherLocation::tryFromJson(requireField(request, "place"));
  if (!place) throw ProbeError("\"place\" is not a place");

  orvanta::WidgetSnapshotInputs in;
  in.now = orvanta::parseReminderInstant(now.get<std::string>());
  in.language = *parsedLanguage;
  in.primaryCalendar = *primary;
  // Copied, not moved, because the place's time zone is still read on the next line.
  in.place = *place;
  // Needs in.now to be set already. The civil date can differ from the UTC one: 22:00 UTC on 24
  // March is 01:30 on 25 March at a place three and a half hours ahead.
  in.today = orvanta::ZonedTimes::localDate(in.now, place->timeZone);
  // Leaving the field out keeps the default occasions of the inputs; a null is not a list and is
  // refused.
  if (request.contains("occasions")) {
    const Json& items = request["occasions"];
    if (!items.is_array()) throw ProbeError("\"occasions\" must be a list");
    orvanta::OccasionList occasions;
    for (const Json& item : items) {
      auto occasion = orvanta::Occasion::tryFromJson(item);
      // One unreadable item fails the whole request. Dropping it would give a snapshot of fewer
      // occasions than the caller sent, and a comparison would then blame the snapshot.
      if (!occasion) throw ProbeError("an occasion could not be read");
      occasions.push_back(std::make_shared<const orvanta::Occasion>(std::move(*occasion)));
    }
    // The feed items go through widgetSnapshotOccasions first; the builder gets its result, not
    // the raw list.
    in.occasions = orvanta::widgetSnapshotOccasions(occasions);
  }
  // The inputs are moved into the builder and must not be read afterwards.
  const orvanta::WidgetSnapshotBuilder builder(std::move(in));
  return builder.build(std::nullopt, orvanta::PersistentNotificationSettings{});
}

// {"argb", "daily"?} → {"luminance", "temperature", "rainLabel"}: the inks of
// a forecast chart drawn in that foreground colour.
Json chartInks(const Json& request) {
  const Json& argb = requireField(request, "argb");
  // The range is checked on the 64-bit value before the cast to 32 bits: 4294967295 passes, while
  // 4294967296 would wrap to 0, a transparent black. An unsigned number too large for 64 signed
  // bits turns negative and is caught by the first bound.
  if (!argb.is_number_integer() || argb.get<std::int64_t>() < 0 || argb.get<std::int64_t>() > 0xFFFFFFFFll) {
    throw ProbeError("\"argb\" must be a whole number from 0 to 0xFFFFFFFF");
  }
  const auto color = static_cast<std::uint32_t>(argb.get<std::int64_t>());
  // Read leniently, unlike the other fields: a missing or non-boolean value counts as false. The
  // order matters, since a key may be looked up in a const object only once it is known to exist.
  const bool daily = request.contains("daily") && request["daily"].is_boolean() && request["daily"].get<bool>();
  // The luminance below is computed from this same colour, so the caller can relate the chosen
  // inks to it.
  const orvanta::WidgetForecastInks inks = orvanta::widgetForecastInks(color, daily);
  return Json{{"luminance", orvanta::widgetRelativeLuminance(color)},
              {"temperature", inks.temperature},
              {"rainLabel", inks.rainLabel}};
}

// These registrations run at program start and are the only link between the op names and the
// functions above.
const orvanta::probe::ProbeRegistrar chartInksReg("widgets.chartInks", &chartInks);
const orvanta::probe::ProbeRegistrar snapshotReg("widgets.snapshot", &snapshot);
const orvanta::probe::ProbeRegistrar configReg("widgets.config", &config);
const orvanta::probe::ProbeRegistrar remainingReg("widgets.remaining", &remaining);

}  // namespace
