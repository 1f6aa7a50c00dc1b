/*
 * Turns one widget configuration, a snapshot and a moment into the values a preview card binds to.
 * A single call to show does all of it: it derives the content, copies switches, colours, labels
 * and texts into members of QML types, and signals once at the end. No provider is read here, so a
 * card is only as current as the last call. The derived content stays stored because the caption
 * positions, asked for later by QML, depend on its number of chart points.
 */
#include "features/home_widgets/presentation/home_widget_preview_model.h"

#include <nlohmann/json.hpp>

#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/l10n/qml/qt_text.h"
#include "features/home_widgets/l10n/widget_labels.h"
#include "features/home_widgets/presentation/air_widget_preview.h"
#include "features/home_widgets/presentation/widget_demo_data.h"
#include "features/home_widgets/presentation/widget_forecast_chart.h"
#include "features/weather/domain/air_station_rules.h"

namespace orvanta {

namespace {

// Keeps the alpha byte: 0x80FFFFFF becomes white with alpha 128. The QColor constructor that takes
// a QRgb would ignore it and give an opaque colour.
QColor color(std::uint32_t argb) { return QColor::fromRgba(argb); }

}  // namespace

HomeWidgetPreviewModel::HomeWidgetPreviewModel(QObject* parent) : QObject(parent) {}
HomeWidgetPreviewModel::~HomeWidgetPreviewModel() = default;

void HomeWidgetPreviewModel::show(const HomeWidgetConfig& config,
                                  const std::shared_ptr<const nlohmann::ordered_json>& snapshot, AppLanguage language,
                                  Instant now, CalendarSystem primaryCalendar, const CalendarConverter& converter) {
  const WidgetLabels labels(language);
  const CalendarDateFormatter f(language);
  config_ = config;
  if (isAirQuality(config.kind)) {
    // The air-quality kinds draw from sample constants further down. Clearing the content removes
    // what an earlier call for another kind left, so the chart, the prayer row and the month grid
    // come out empty.
    content_ = {};
  } else {
    // The pointer is null until a snapshot has loaded; the caller's shared_ptr keeps the object
    // alive during the call.
    const nlohmann::ordered_json data = WidgetDemoData::snapshot(snapshot.get(), language, now, primaryCalendar, converter);
    content_ = WidgetPreviewContent::derive(config, data, labels, now);
  }
  const WidgetPreviewContent& c = content_;

  const std::string key(homeWidgetKindKey(config.kind));
  kind_ = q(key);
  kindTitle_ = q(labels(key));
  airQuality_ = isAirQuality(config.kind);
  kindScale_ = widgetKindScale(config.kind);
  fontScale_ = config.fontScale;
  dayNumberScale_ = config.dayNumberScale;
  prayerTimeScale_ = config.prayerTimeScale;
  opacity_ = config.opacity;
  showClock_ = config.clock;
  feelsLike_ = config.feelsLike;
  // The switch alone is not enough: with occasions on but no lines for the day this is false, so
  // the card is not told to show an empty section. The moon below follows the same rule.
  showOccasions_ = config.occasions && !c.occasionLines.empty();
  showMoon_ = config.scorpio && c.moon;
  headerDate_ = config.headerDate;
  showDate_ = config.showDate;

  const WidgetPreviewColors colors = WidgetPreviewColors::of(config);
  gradientStart_ = color(colors.gradient[0]);
  gradientMiddle_ = color(colors.gradient[1]);
  gradientEnd_ = color(colors.gradient[2]);
  foreground_ = color(colors.foreground);
  muted_ = color(colors.muted);
  accent_ = color(colors.accent);
  countdown_ = color(colors.countdown);
  chipBackground_ = color(colors.chipBackground);
  toolDisc_ = color(colors.toolDisc);
  border_ = color(colors.border);
  shadow_ = color(colors.shadow);
  rightToLeft_ = language != AppLanguage::english;

  QVariantMap labelMap;
  for (const auto& [name, text] : labels.all()) labelMap.insert(q(name), q(text));
  labels_ = labelMap;

  clock_ = q(c.clock);
  title_ = q(c.title);
  shortTitle_ = q(c.shortTitle);
  location_ = q(c.location);
  temperature_ = q(c.temperature);
  weatherIcon_ = q(c.weatherIcon);
  weatherLabel_ = q(c.weatherLabel);
  datesLine_ = q(c.datesLine);
  // Two lines "A" and "B" become one text with a line break between them; no lines give an empty
  // text.
  QStringList lines;
  for (const std::string& line : c.occasionLines) lines.push_back(q(line));
  occasionText_ = lines.join(QLatin1Char('\n'));
  hasNextPrayer_ = c.hasNextPrayer;
  chipText_ = q(c.chipText);
  chipProgress_ = c.chipProgress;
  remaining_ = q(c.remaining);
  caption_ = q(c.caption);
  glanceProgress_ = c.glanceProgress;
  // This list and those below are cleared before they are filled, because show runs repeatedly on
  // the same model and would otherwise append to the last result.
  prayerRow_.clear();
  for (const WidgetPreviewPrayer& prayer : c.prayerRow) {
    prayerRow_.push_back(QVariantMap{{QStringLiteral("name"), q(prayer.name)},
                                     {QStringLiteral("time"), q(prayer.time)},
                                     {QStringLiteral("next"), prayer.next}});
  }
  otherDates_ = q(c.otherDates);
  weekdays_.clear();
  for (const std::string& name : c.weekdays) weekdays_.push_back(q(name));
  monthCells_.clear();
  for (const std::string& cell : c.monthCells) monthCells_.push_back(q(cell));
  todayCell_ = c.todayCell;
  // Seven cells make a week: 35 cells give 5 rows and 42 give 6. The division drops a remainder,
  // so an incomplete last week would not be counted.
  monthRows_ = static_cast<int>(c.monthCells.size() / 7);
  outlook_.clear();
  for (const WidgetPreviewMetric& metric : c.outlook) {
    outlook_.push_back(QVariantMap{{QStringLiteral("label"), q(metric.label)},
                                   {QStringLiteral("value"), q(metric.value)},
                                   {QStringLiteral("icon"), q(metric.icon)}});
  }
  chartCaptions_.clear();
  for (const WidgetChartPoint& point : c.chart) {
    chartCaptions_.push_back(QVariantMap{{QStringLiteral("icon"), q(point.icon)},
                                         {QStringLiteral("caption"), q(point.caption)},
                                         {QStringLiteral("dayNumber"), q(point.dayNumber)}});
  }

  // The city comes from the configuration, not the snapshot, so a widget that follows the map
  // needs its city resolved before show is called.
  airCity_ = q(weather::airCityLabel(config.airCity.name, language));
  airNowText_ = q(labels("airNow") + "  " + f.number(kAirWidgetSampleNow));
  airBars_.clear();
  const std::vector<std::string> days = airWidgetDayLabels(f, labels);
  // The labels are indexed by the sample days, so airWidgetDayLabels must return at least as many
  // entries as kAirWidgetSampleDays has.
  for (std::size_t k = 0; k < kAirWidgetSampleDays.size(); ++k) {
    airBars_.push_back(QVariantMap{{QStringLiteral("value"), kAirWidgetSampleDays[k]},
                                   {QStringLiteral("text"), q(f.number(kAirWidgetSampleDays[k]))},
                                   {QStringLiteral("height"), airWidgetBarHeight(kAirWidgetSampleDays[k])},
                                   {QStringLiteral("day"), q(days[k])}});
  }
  airGauges_.clear();
  // Pairs of label key and value; the key is translated in the loop. The first gauge uses the same
  // constant as airNowText, so the two agree.
  const std::pair<const char*, int> gauges[] = {
      {"airNow", kAirWidgetSampleNow}, {"today", kAirWidgetSampleToday}, {"airYesterday", kAirWidgetSampleYesterday}};
  for (const auto& [name, value] : gauges) {
    airGauges_.push_back(QVariantMap{{QStringLiteral("label"), q(labels(name))},
                                     {QStringLiteral("value"), value},
                                     {QStringLiteral("text"), q(f.number(value))}});
  }
  // Emitted once, after the last member is set: every property shares this signal, and an earlier
  // one would let bindings read a mix of old and new values.
  emit changed();
}

// Uses the point count of the last show, which is 0 for the air-quality kinds. QML does not track
// what an invokable reads, so a binding needs another reason to call it again after changed.
double HomeWidgetPreviewModel::hourlyCaptionLeft(int index, double width, bool rightToLeft) const {
  return widgetHourlyCaptionLeft(index, static_cast<int>(content_.chart.size()), width, rightToLeft);
}

}  // namespace orvanta
