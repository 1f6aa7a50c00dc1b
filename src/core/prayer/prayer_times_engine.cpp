#include "core/prayer/prayer_times_engine.h"

#include <cmath>
#include <limits>

namespace orvanta {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kDegree = 3.14159265358979323846 / 180.0;
constexpr double kHorizon = 0.833;  // refraction and the sun's radius at height 0
constexpr double kTwoSevenths = 0.2857142857142857;
constexpr int kFixedAsrMinutes = 170;
constexpr double kMicrosPerHour = 3'600'000'000.0;

double sinDeg(double d) { return std::sin(d * kDegree); }
double cosDeg(double d) { return std::cos(d * kDegree); }
double reduceAngle(double a) { return a - 360.0 * std::floor(a / 360.0); }
double reduceHour(double h) { return h - 24.0 * std::floor(h / 24.0); }

double julianDay(int year, int month, int day) {
  if (month <= 2) {
    year -= 1;
    month += 12;
  }
  const double a = std::floor(year / 100.0);
  const double b = 2 - a + std::floor(a / 4.0);
  return std::floor(365.25 * (year + 4716)) + std::floor(30.6001 * (month + 1)) + day + b - 1524.5;
}

struct SunPosition {
  double declination;  // radians
  double equationOfTime;  // hours
};

SunPosition sunPosition(double jd) {
  const double d = jd - 2451545.0;
  const double g = reduceAngle(357.529 + 0.98560028 * d);
  const double q = reduceAngle(280.459 + 0.98564736 * d);
  const double l = reduceAngle(q + 1.915 * sinDeg(g) + 0.020 * sinDeg(2 * g));
  const double e = 23.439 - 0.00000036 * d;
  const double ra = reduceHour(std::atan2(cosDeg(e) * sinDeg(l), cosDeg(l)) / kDegree / 15.0);
  return {std::asin(sinDeg(e) * sinDeg(l)), q / 15.0 - ra};
}

// One day at one place: every function takes an hour estimate and refines it.
class DaySolver {
 public:
  DaySolver(double jd, double latitude) : jd_(jd), latitude_(latitude) {}

  double midDay(double t) const { return reduceHour(12.0 - sunPosition(jd_ + t / 24.0).equationOfTime); }

  // The hour at which the sun is `angle` degrees below the horizon; NaN when
  // it never gets there that day.
  double sunAngleTime(double angle, double t, bool morning) const {
    if (std::isnan(t)) t = morning ? 6.0 : 18.0;
    const SunPosition sun = sunPosition(jd_ + t / 24.0);
    const double phi = latitude_ * kDegree;
    const double x = (-sinDeg(angle) - std::sin(sun.declination) * std::sin(phi)) /
                     (std::cos(sun.declination) * std::cos(phi));
    if (!(x >= -1.0 && x <= 1.0)) return kNaN;
    const double h = std::acos(x) / kDegree / 15.0;
    const double noon = reduceHour(12.0 - sun.equationOfTime);
    return morning ? noon - h : noon + h;
  }

  double asrTime(double t) const {
    if (std::isnan(t)) t = 15.0;
    const double declination = sunPosition(jd_ + t / 24.0).declination / kDegree;
    const double a = std::abs(latitude_ - declination);
    const double angle = -std::atan(1.0 / (kTwoSevenths + std::tan(a * kDegree))) / kDegree;
    return sunAngleTime(angle, t, false);
  }

 private:
  double jd_;
  double latitude_;
};

struct Hours {
  double fajr = 5, sunrise = 6, dhuhr = 12, asr = 13, sunset = 18, maghrib = 18, isha = 18, midnight = kNaN;
};

Hours refine(const DaySolver& solver, const PrayerMethod& method, const Hours& in) {
  Hours out = in;
  out.fajr = solver.sunAngleTime(method.fajrAngle, in.fajr, true);
  out.sunrise = solver.sunAngleTime(kHorizon, in.sunrise, true);
  out.dhuhr = solver.midDay(in.dhuhr);
  out.asr = solver.asrTime(in.asr);
  out.sunset = solver.sunAngleTime(kHorizon, in.sunset, false);
  out.maghrib = solver.sunAngleTime(method.maghribAngle.value_or(kHorizon), in.maghrib, false);
  if (method.ishaAngle) out.isha = solver.sunAngleTime(*method.ishaAngle, in.isha, false);
  return out;
}

// Where the sun never gets deep enough, the twilight time is set a share of
// the night proportional to its angle away from sunrise or sunset.
void correctHighLatitudes(const PrayerMethod& method, Hours& h) {
  if (std::isnan(h.sunrise) || std::isnan(h.sunset)) return;
  const double night = reduceHour(h.sunrise + 24.0 - h.sunset);
  const double fajrPortion = method.fajrAngle / 60.0 * night;
  if (std::isnan(h.fajr) || reduceHour(h.sunrise - h.fajr) > fajrPortion) h.fajr = h.sunrise - fajrPortion;
  if (method.maghribAngle) {
    const double portion = *method.maghribAngle / 60.0 * night;
    if (std::isnan(h.maghrib) || reduceHour(h.maghrib - h.sunset) > portion) h.maghrib = h.sunset + portion;
  }
  if (method.ishaAngle) {
    const double portion = *method.ishaAngle / 60.0 * night;
    if (std::isnan(h.isha) || reduceHour(h.isha - h.sunset) > portion) h.isha = h.sunset + portion;
  }
}

}  // namespace

PrayerTimesDay PrayerTimesEngine::compute(int year, int month, int day, double latitude, double longitude,
                                          const PrayerMethod& method, AsrVirtueMethod asrVirtueMethod,
                                          const PrayerAdjustments& adjustments, int shiftMinutes,
                                          bool isRamadan) {
  const DaySolver solver(julianDay(year, month, day) - longitude / 360.0, latitude);
  Hours h;
  for (int pass = 0; pass < 3; ++pass) h = refine(solver, method, h);

  correctHighLatitudes(method, h);

  if (method.ishaMinutes) {
    const int minutes = (method.id == "ummAlQura" && isRamadan) ? 120 : *method.ishaMinutes;
    h.isha = h.maghrib + minutes / 60.0;
  }

  if (!std::isnan(h.sunset)) {
    const double base =
        (method.midnightDefinition == MidnightDefinition::sunsetToFajr ? h.fajr : h.sunrise) + 24.0;
    h.midnight = std::isnan(base) ? kNaN : h.sunset + reduceHour(base - h.sunset) / 2.0;
  }

  const auto adjustment = [&](PrayerTime time) {
    const auto it = adjustments.find(time);
    return it == adjustments.end() ? 0 : it->second;
  };
  const Instant midnightUtc{std::chrono::sys_days{std::chrono::year{year} / month / day}};
  const auto toInstant = [&](double hours, PrayerTime time) -> std::optional<Instant> {
    if (std::isnan(hours)) return std::nullopt;
    const double offset = hours - longitude / 15.0 + (adjustment(time) + shiftMinutes) / 60.0;
    return midnightUtc + std::chrono::microseconds{std::llround(offset * kMicrosPerHour)};
  };

  PrayerTimesDay result{year, month, day, {}};
  auto& t = result.times;
  t[indexOf(PrayerTime::fajr)] = toInstant(h.fajr, PrayerTime::fajr);
  t[indexOf(PrayerTime::sunrise)] = toInstant(h.sunrise, PrayerTime::sunrise);
  t[indexOf(PrayerTime::dhuhr)] = toInstant(h.dhuhr, PrayerTime::dhuhr);
  if (asrVirtueMethod == AsrVirtueMethod::shadowTwoSevenths) {
    t[indexOf(PrayerTime::asr)] = toInstant(h.asr, PrayerTime::asr);
  } else if (const auto& dhuhr = t[indexOf(PrayerTime::dhuhr)]) {
    t[indexOf(PrayerTime::asr)] = *dhuhr + std::chrono::minutes{adjustment(PrayerTime::asr) + kFixedAsrMinutes};
  }
  t[indexOf(PrayerTime::sunset)] = toInstant(h.sunset, PrayerTime::sunset);
  t[indexOf(PrayerTime::maghrib)] = toInstant(h.maghrib, PrayerTime::maghrib);
  t[indexOf(PrayerTime::isha)] = toInstant(h.isha, PrayerTime::isha);
  t[indexOf(PrayerTime::midnight)] = toInstant(h.midnight, PrayerTime::midnight);
  return result;
}

namespace {
// Floor division, so that instants before 1970 round the same way as later ones.
long long floorDiv(long long a, long long b) {
  long long q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
}  // namespace

Instant PrayerTimesEngine::roundToMinute(Instant instant, PrayerTime time) {
  constexpr long long kMinute = 60'000'000;
  long long micros = instant.time_since_epoch().count();
  switch (time) {
    case PrayerTime::fajr:
      break;
    case PrayerTime::maghrib:
      micros += kMinute - 1;
      break;
    default:
      micros += kMinute / 2;
      break;
  }
  return Instant{std::chrono::microseconds{floorDiv(micros, kMinute) * kMinute}};
}

}  // namespace orvanta
