/*
 * Turns one snapshot of inputs into the finished texts and flags of the card, keeping nothing
 * between calls. One pass over the timeline finds the entries on either side of now; they give the
 * two interval sentences, the elapsed fraction and the highlight. The tiles come afterwards,
 * because their next flag compares with that highlight. Their times are read from today's table
 * and rounded with the same engine call as the timeline's entries, so tile and countdown agree on
 * the minute.
 */
#include "features/prayer/application/prayer_card_facts.h"

#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/l10n/localized_text.h"
#include "core/l10n/text_template.h"
#include "core/prayer/prayer_times_engine.h"
#include "core/prayer/zoned_times.h"

namespace orvanta {
namespace {

using std::chrono::minutes;
using std::chrono::microseconds;


}  // namespace

std::string PrayerCard::durationLabel(std::int64_t count, AppLanguage language) {
  const CalendarDateFormatter formatter(language);
  // 59 still reads as minutes; 60 splits into 1 and 0, and 125 into 2 and 5.
  if (count > 59) {
    // time() pads the minutes with the language's zero.
    return formatter.time(static_cast<int>(count / 60), static_cast<int>(count % 60), false);
  }
  return fillTemplate(AppLocalizations(language).text("prayerCardMinutes"), {{"minutes", formatter.number(count)}});
}

PrayerCard PrayerCard::build(const PrayerCardInputs& in) {
  const CalendarDateFormatter formatter(in.language);
  const AppLocalizations& texts = formatter.localizations();
  const std::string zone = in.settings.timeZoneFor(in.placeZone);
  const auto label = [&](PrayerTime time) {
    return std::string(texts.prayerTimeName(prayerTimeKey(time, in.settings.method)));
  };

  PrayerCard card;
  card.title = fillTemplate(texts.text("prayerCardTitle"), {{"place", in.placeName}});

  const PrayerTimelineEntry* previous = nullptr;
  const PrayerTimelineEntry* next = nullptr;
  // Relies on ascending order: previous is overwritten up to the last entry not after now, while
  // next keeps the first later one. An entry exactly at now counts as previous.
  for (const PrayerTimelineEntry& entry : in.timeline) {
    if (entry.at <= in.now) {
      previous = &entry;
    } else if (!next) {
      next = &entry;
    }
  }
  if (next) {
    // Adding one less than the 60,000,000 microseconds of a minute before dividing rounds up: 61 s
    // left gives 120,999,999 / 60,000,000 = 2, and exactly 60 s gives 1.
    const microseconds left = next->at - in.now;
    // A started minute counts as a whole one.
    const std::int64_t untilMinutes = (left.count() + minutes(1) / microseconds(1) - 1) / (minutes(1) / microseconds(1));
    card.untilText = fillTemplate(texts.text("prayerCardUntil"),
                                  {{"duration", durationLabel(untilMinutes, in.language)}, {"prayer", label(next->prayer)}});
    // After today's last entry the next one is tomorrow's; marking its tile would point at a time
    // of today that has already passed.
    if (next->isToday) card.highlighted = next->prayer;
    if (previous) {
      // Rounded down where the time left is rounded up, so the two add up to the interval: at
      // 12:10:30 between 12:00 and 12:40 they are 10 and 30.
      const std::int64_t sinceMinutes = std::chrono::floor<minutes>(in.now - previous->at).count();
      card.sinceText = fillTemplate(texts.text("prayerCardSince"), {{"duration", durationLabel(sinceMinutes, in.language)},
                                                                    {"prayer", label(previous->prayer)}});
      const double span = static_cast<double>((next->at - previous->at).count());
      card.fraction = span > 0 ? static_cast<double>((in.now - previous->at).count()) / span : 0.0;
    }
  }

  for (std::size_t i = 0; i < kPrayerTimeCount; ++i) {
    const PrayerTime time = kAllPrayerTimes[i];
    PrayerTile& tile = card.tiles[i];
    tile.prayer = time;
    tile.name = label(time);
    if (const auto& instant = in.today[time]) {
      const ZonedDateTime local = ZonedTimes::localDateTime(PrayerTimesEngine::roundToMinute(*instant, time), zone);
      tile.time = formatter.time(local.hour, local.minute);
    } else {
      tile.time = std::string(texts.text("prayerTimeUndefined"));
    }
    tile.next = card.highlighted == time;
    const auto adjustment = in.settings.adjustments.find(time);
    // A stored adjustment of zero counts as none.
    tile.adjusted = adjustment != in.settings.adjustments.end() && adjustment->second != 0;
    tile.adhanOn = in.settings.enabledTimes.contains(time) && isObligatory(time) && in.settings.alertOf(time).adhan;
    tile.accessibleLabel = tile.name + std::string(kLabelSeparator) + tile.time;
  }
  card.footer = fillTemplate(texts.text("prayerCardFooter"),
                             {{"method", std::string(texts.prayerMethodName(in.settings.method.id))},
                              {"version", formatter.number(kPrayerAlgorithmVersion)}});
  return card;
}

}  // namespace orvanta
