/*
 * Finds when the Moon's longitude passes the two limits of the sign and pairs the crossings into
 * periods. periods() widens its window and calls crossings(), which samples the longitude step by
 * step and hands each pair of samples to tryAdd(). That function bisects a step containing a
 * crossing, and makeBoundary() adds the Tehran time and solar hijri date. The longitude function
 * depends only on the instant, so repeated samples of the same moment agree.
 */
#include "core/astronomy/moon_in_scorpio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/calendar/civil_days.h"
#include "core/calendar/solar_hijri.h"
#include "core/prayer/zoned_times.h"
#include "core/time/time_zones.h"

namespace orvanta::astronomy {

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr double kDegreesPerRadian = 180 / std::numbers::pi;
// The Moon moves about 13° a day, so roughly 1° per step. That is far less than the 30° between
// the limits, so one step cannot hold both crossings.
constexpr auto kStep = std::chrono::hours(2);
// Crossings near the edges of a window belong to periods that overlap it.
constexpr auto kPeriodMargin = std::chrono::days(5);

// fmod keeps the sign of its argument, so -30 stays -30 there and becomes 330 here.
double normalize(double degrees) {
  const double r = std::fmod(degrees, 360.0);
  return r < 0 ? r + 360 : r;
}

double sinDegrees(double degrees) { return std::sin(normalize(degrees) / kDegreesPerRadian); }

// Julian day from the UTC calendar fields, as the lunar theory's epoch is
// defined on them.
double julianDay(Instant instant) {
  // floor goes to the earlier midnight even before 1970, so the time within the day is not
  // negative.
  const auto day = std::chrono::floor<std::chrono::days>(instant);
  const auto fields = civil::civilFromDays(day.time_since_epoch().count());
  const auto inDay = instant - day;
  const long long us = std::chrono::duration_cast<microseconds>(inDay).count();
  const long long hour = us / 3'600'000'000LL;
  const long long minute = us / 60'000'000LL % 60;
  const long long second = us / 1'000'000 % 60;
  const long long millisecond = us / 1000 % 1000;
  const long long microsecond = us % 1000;
  long long y = fields.year;
  long long m = fields.month;
  // January and February count as months 13 and 14 of the year before, which puts the leap day at
  // the end of the counted year.
  if (m <= 2) {
    y -= 1;
    m += 12;
  }
  const long long a = y / 100;
  // The Gregorian century correction: for 2024, a is 20 and b is 2 - 20 + 5 = -13.
  const long long b = 2 - a + a / 4;
  const double hours = hour + minute / 60.0 + second / 3600.0 + millisecond / 3600000.0 + microsecond / 3600000000.0;
  return std::floor(365.25 * double(y + 4716)) + std::floor(30.6001 * double(m + 1)) + fields.day + hours / 24 + b -
         1524.5;
}

ScorpioBoundary makeBoundary(Instant instant, bool entering) {
  ScorpioBoundary boundary;
  boundary.instant = instant;
  boundary.entering = entering;
  // Half a minute is added and the seconds are then dropped, which rounds to the nearest minute.
  // 23:59:45 becomes 00:00 of the next day, and the date below is taken from that same rounded
  // time.
  const ZonedDateTime local = ZonedTimes::localDateTime(instant + std::chrono::seconds(30), "Asia/Tehran");
  const auto localDay = civil::daysFromCivil(local.year, local.month, local.day);
  boundary.local = std::chrono::local_time<std::chrono::minutes>(std::chrono::days(localDay)) +
                   std::chrono::hours(local.hour) + std::chrono::minutes(local.minute);
  const auto solar = SolarHijri::fromDayNumber(localDay);
  boundary.date = CalendarDate(CalendarSystem::persian, solar.year, solar.month, solar.day);
  return boundary;
}

// The start is excluded and the end included, so a longitude exactly on the target at a step's end
// counts there and not again in the next step. The second test serves longitudes that have been
// carried past 360.
bool crossed(double a, double target, double x) { return (a < target && target <= x) || (a < target + 360 && target + 360 <= x); }

// Adds the crossing of `target` within the step [t0, t1] when there is one.
void tryAdd(std::vector<ScorpioBoundary>& out, Instant t0, Instant t1, bool entering, double a, double b,
            double target) {
  // A large drop means the longitude wrapped: from 359.5 to 0.6 is continued as 360.6, so it keeps
  // rising within the step.
  if (b < a - 100) b += 360;
  if (!crossed(a, target, b)) return;
  using Ms = std::chrono::sys_time<milliseconds>;
  long long lo = std::chrono::floor<milliseconds>(t0).time_since_epoch().count();
  long long hi = std::chrono::floor<milliseconds>(t1).time_since_epoch().count();
  // lo stays before the crossing and hi at or past it. A two-hour step is 7,200,000 ms, so about
  // 23 halvings bring them next to each other, and hi is the one reported.
  while (hi - lo > 1) {
    const long long mid = (lo + hi) / 2;
    double x = MoonInScorpio::geocentricEclipticLongitudeDegrees(Instant(Ms(milliseconds(mid))));
    if (x < a - 100) x += 360;
    if (crossed(a, target, x)) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  out.push_back(makeBoundary(Instant(Ms(milliseconds(hi))), entering));
}

}  // namespace

std::string ScorpioBoundary::clock() const {
  const auto inDay = local - std::chrono::floor<std::chrono::days>(local);
  const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(inDay).count();
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", int(minutes / 60), int(minutes % 60));
  return text;
}

double MoonInScorpio::geocentricEclipticLongitudeDegrees(Instant instant) {
  const double d = julianDay(instant) - 2451543.5;
  const double n = normalize(125.1228 - 0.0529538083 * d);
  const double w = normalize(318.0634 + 0.1643573223 * d);
  const double m = normalize(115.3654 + 13.0649929509 * d);
  const double ms = normalize(356.047 + 0.9856002585 * d);
  const double ls = normalize(282.9404 + 0.0000470935 * d + ms);

  constexpr double e = 0.0549;
  constexpr double a = 60.2666;
  const double mRad = m / kDegreesPerRadian;
  double eccentric = mRad;
  // Solves Kepler's equation by repeated substitution. Each round shrinks the error by at least
  // the factor e, so eight rounds leave less than 1e-10 radian.
  for (int i = 0; i < 8; ++i) eccentric = mRad + e * std::sin(eccentric);
  const double xv = a * (std::cos(eccentric) - e);
  // The factor is the square root of 1 - e², so it has to change together with e.
  const double yv = a * 0.9984918577534821 * std::sin(eccentric);
  const double v = std::atan2(yv, xv);
  const double r = std::sqrt(xv * xv + yv * yv);

  // In radians, about 5.145°.
  constexpr double inclination = 0.08980417133211624;
  const double nRad = n / kDegreesPerRadian;
  const double u = v + w / kDegreesPerRadian;
  const double lon = normalize(
      std::atan2(r * (std::sin(nRad) * std::cos(u) + std::cos(nRad) * std::sin(u) * std::cos(inclination)),
                 r * (std::cos(nRad) * std::cos(u) - std::sin(nRad) * std::sin(u) * std::cos(inclination))) *
      kDegreesPerRadian);

  const double lm = normalize(n + w + m);
  const double dd = normalize(lm - ls);
  const double f = normalize(lm - n);
  // Periodic corrections in degrees for the pull of the Sun. Together they can reach nearly 2.5°,
  // which is over four hours of the Moon's motion, so the crossing times depend on them.
  const double delta = -1.274 * sinDegrees(m - 2 * dd) + 0.658 * sinDegrees(2 * dd) - 0.186 * sinDegrees(ms) -
                       0.059 * sinDegrees(2 * m - 2 * dd) - 0.057 * sinDegrees(m - 2 * dd + ms) +
                       0.053 * sinDegrees(m + 2 * dd) + 0.046 * sinDegrees(2 * dd - ms) + 0.041 * sinDegrees(m - ms) -
                       0.035 * sinDegrees(dd) - 0.031 * sinDegrees(m + ms) - 0.015 * sinDegrees(2 * f - 2 * dd) +
                       0.011 * sinDegrees(m - 4 * dd);
  // Normalized again because the correction can push the sum below 0 or past 360.
  return normalize(lon + delta);
}

std::vector<ScorpioBoundary> MoonInScorpio::crossings(Instant from, Instant to) {
  std::vector<ScorpioBoundary> out;
  Instant t = from;
  double a = geocentricEclipticLongitudeDegrees(t);
  while (t < to) {
    // The last step is shortened to end at `to`.
    const Instant t2 = std::min<Instant>(t + kStep, to);
    const double b = geocentricEclipticLongitudeDegrees(t2);
    tryAdd(out, t, t2, true, a, b, kEnterDegrees);
    tryAdd(out, t, t2, false, a, b, kLeaveDegrees);
    t = t2;
    // The end sample becomes the next start, so neighbouring steps share a value and no crossing
    // falls between them.
    a = b;
  }
  std::stable_sort(out.begin(), out.end(), [](const auto& x, const auto& y) { return x.instant < y.instant; });
  return out;
}

std::vector<MoonInScorpioPeriod> MoonInScorpio::periods(Instant from, Instant to) {
  std::vector<MoonInScorpioPeriod> out;
  std::optional<ScorpioBoundary> pending;
  // Crossing 30° takes a little over two days, so five days of margin bring in the entry of a
  // period already running at `from` and the leave of one still running at `to`.
  for (auto& boundary : crossings(from - kPeriodMargin, to + kPeriodMargin)) {
    if (boundary.entering) {
      pending = std::move(boundary);
      continue;
    }
    // A leave whose entry was not found is dropped. Both comparisons are strict, so a period that
    // ends exactly at `from` or begins exactly at `to` is left out.
    if (pending && pending->instant < to && boundary.instant > from) out.push_back({*pending, boundary});
    pending.reset();
  }
  return out;
}

}  // namespace orvanta::astronomy
