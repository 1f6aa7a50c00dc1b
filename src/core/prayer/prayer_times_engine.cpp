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
// Multiplying by the reciprocal instead of dividing changes at most the last
// bit and keeps divisions out of the inner loop.
constexpr double kRadiansToHours = 1.0 / (kDegree * 15.0);
double reduceAngle(double a) { return a - 360.0 * std::floor(a * (1.0 / 360.0)); }
double reduceHour(double h) { return h - 24.0 * std::floor(h * (1.0 / 24.0)); }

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
  double sinDeclination;
  double cosDeclination;
  double equationOfTime;  // hours
};

struct SinCos {
  double sin;
  double cos;
};

SinCos sinCos(double radians) { return {std::sin(radians), std::cos(radians)}; }

// sin and cos of (base + delta) for a small delta, by the angle-sum rule and
// series that are exact to double precision for |delta| <= 0.05 rad.
inline SinCos rotate(SinCos base, double delta) {
  if (std::abs(delta) > 0.05) {
    const SinCos d = sinCos(delta);
    return {base.sin * d.cos + base.cos * d.sin, base.cos * d.cos - base.sin * d.sin};
  }
  constexpr double s3 = -1.0 / 6, s5 = 1.0 / 120, s7 = -1.0 / 5040, s9 = 1.0 / 362880;
  constexpr double c2 = -1.0 / 2, c4 = 1.0 / 24, c6 = -1.0 / 720, c8 = 1.0 / 40320, c10 = -1.0 / 3628800;
  const double x2 = delta * delta;
  const double sinD = delta * (1.0 + x2 * (s3 + x2 * (s5 + x2 * (s7 + x2 * s9))));
  const double cosD = 1.0 + x2 * (c2 + x2 * (c4 + x2 * (c6 + x2 * (c8 + x2 * c10))));
  return {base.sin * cosD + base.cos * sinD, base.cos * cosD - base.sin * sinD};
}

// The solar model's angles for day number d (days from J2000.0).
struct SolarAngles {
  double g;  // mean anomaly, degrees in [0, 360)
  double q;  // mean longitude, degrees in [0, 360)
  double l;  // ecliptic longitude, degrees in [0, 360)
  double e;  // obliquity, degrees
};

inline SolarAngles solarAngles(double d, SinCos g) {
  SolarAngles a{};
  a.g = reduceAngle(357.529 + 0.98560028 * d);
  a.q = reduceAngle(280.459 + 0.98564736 * d);
  a.l = reduceAngle(a.q + 1.915 * g.sin + 0.020 * (2.0 * g.sin * g.cos));
  a.e = 23.439 - 0.00000036 * d;
  return a;
}

// Signed difference a - b of two angles in [0, 360), in radians.
double angleDelta(double a, double b) {
  double d = a - b;
  if (d > 180.0) d -= 360.0;
  if (d < -180.0) d += 360.0;
  return d * kDegree;
}

// Sun positions within one day. The model's angles move by at most a couple
// of degrees in a day, so their sines and cosines are taken once at the
// day's start and carried to each hour by the angle-sum rule: the same model
// at a fraction of the library calls (a day needs two dozen positions).
class SunModel {
 public:
  explicit SunModel(double jd) : jd_(jd) {
    const double d = jd - 2451545.0;
    const double g = reduceAngle(357.529 + 0.98560028 * d);
    sinG_ = sinCos(g * kDegree);
    base_ = solarAngles(d, sinG_);
    sinL_ = sinCos(base_.l * kDegree);
    sinE_ = sinCos(base_.e * kDegree);
    raX_ = sinL_.cos;
    raY_ = sinE_.cos * sinL_.sin;
    ra_ = std::atan2(raY_, raX_);
  }

  SunPosition at(double jd) const {
    const double d = jd - 2451545.0;
    const double g = reduceAngle(357.529 + 0.98560028 * d);
    const SinCos sg = rotate(sinG_, angleDelta(g, base_.g));
    const SolarAngles a = solarAngles(d, sg);
    const SinCos sl = rotate(sinL_, angleDelta(a.l, base_.l));
    const SinCos se = rotate(sinE_, (a.e - base_.e) * kDegree);
    const double ra = reduceHour(rightAscension(se.cos * sl.sin, sl.cos) * kRadiansToHours);
    const double sinDeclination = se.sin * sl.sin;
    return {sinDeclination, std::sqrt(1.0 - sinDeclination * sinDeclination), a.q * (1.0 / 15.0) - ra};
  }

  double jd() const { return jd_; }

 private:
  // atan2(y, x) as the day's base angle plus the small angle between the two
  // directions, whose arctangent a short series gives to double precision.
  double rightAscension(double y, double x) const {
    const double cross = y * raX_ - x * raY_;
    const double dot = x * raX_ + y * raY_;
    if (dot <= 0 || std::abs(cross) > 0.05 * dot) return std::atan2(y, x);
    constexpr double a3 = -1.0 / 3, a5 = 1.0 / 5, a7 = -1.0 / 7, a9 = 1.0 / 9, a11 = -1.0 / 11;
    const double z = cross / dot;
    const double z2 = z * z;
    return ra_ + z * (1.0 + z2 * (a3 + z2 * (a5 + z2 * (a7 + z2 * (a9 + z2 * a11)))));
  }

  double jd_;
  SolarAngles base_{};
  SinCos sinG_{}, sinL_{}, sinE_{};
  double raX_ = 1, raY_ = 0, ra_ = 0;
};

// One day at one place: every function takes an hour estimate and refines it.
class DaySolver {
 public:
  DaySolver(double jd, double latitude)
      : sun_(jd), latitude_(latitude), sinLat_(std::sin(latitude * kDegree)), cosLat_(std::cos(latitude * kDegree)) {}

  double midDay(double t) const { return reduceHour(12.0 - positionAt(t).equationOfTime); }

  // The hour at which the sun is `angle` degrees below the horizon (given as
  // its sine); NaN when it never gets there that day.
  double sunAngleTime(double sinAngle, double t, bool morning) const {
    if (std::isnan(t)) t = morning ? 6.0 : 18.0;
    return angleTimeAt(sinAngle, positionAt(t), morning);
  }

  // Asr: the sun's altitude at which a shadow is its noon length plus two
  // sevenths of the object's height.
  double asrTime(double t) const {
    if (std::isnan(t)) t = 15.0;
    const SunPosition sun = positionAt(t);
    const double declination = std::asin(sun.sinDeclination) / kDegree;
    const double k = kTwoSevenths + std::tan(std::abs(latitude_ - declination) * kDegree);
    // sin(-atan(1/k)) without the round trip through the angle.
    const double sinAngle = -1.0 / std::sqrt(1.0 + k * k);
    return angleTimeAt(sinAngle, sun, false);
  }

 private:
  // The first pass asks for sunset, maghrib and isha at the same hour.
  SunPosition positionAt(double t) const {
    if (t != lastHour_) {
      lastHour_ = t;
      lastPosition_ = sun_.at(sun_.jd() + t * (1.0 / 24.0));
    }
    return lastPosition_;
  }

  double angleTimeAt(double sinAngle, const SunPosition& sun, bool morning) const {
    const double x = (-sinAngle - sun.sinDeclination * sinLat_) / (sun.cosDeclination * cosLat_);
    if (!(x >= -1.0 && x <= 1.0)) return kNaN;
    const double h = std::acos(x) * kRadiansToHours;
    const double noon = reduceHour(12.0 - sun.equationOfTime);
    return morning ? noon - h : noon + h;
  }

  SunModel sun_;
  double latitude_;
  double sinLat_;
  double cosLat_;
  mutable double lastHour_ = kNaN;
  mutable SunPosition lastPosition_{};
};

struct Hours {
  double fajr = 5, sunrise = 6, dhuhr = 12, asr = 13, sunset = 18, maghrib = 18, isha = 18, midnight = kNaN;
};

// Sines of a method's angles, taken once per day.
struct MethodSines {
  explicit MethodSines(const PrayerMethod& method)
      : fajr(sinDeg(method.fajrAngle)),
        maghrib(method.maghribAngle ? sinDeg(*method.maghribAngle) : horizon),
        isha(method.ishaAngle ? sinDeg(*method.ishaAngle) : kNaN) {}
  double horizon = sinDeg(kHorizon);
  double fajr;
  double maghrib;
  double isha;
};

Hours refine(const DaySolver& solver, const PrayerMethod& method, const MethodSines& sines, const Hours& in) {
  Hours out = in;
  out.fajr = solver.sunAngleTime(sines.fajr, in.fajr, true);
  out.sunrise = solver.sunAngleTime(sines.horizon, in.sunrise, true);
  out.dhuhr = solver.midDay(in.dhuhr);
  out.asr = solver.asrTime(in.asr);
  out.sunset = solver.sunAngleTime(sines.horizon, in.sunset, false);
  // Without an angle of its own maghrib runs exactly as sunset does.
  out.maghrib = method.maghribAngle ? solver.sunAngleTime(sines.maghrib, in.maghrib, false) : out.sunset;
  if (method.ishaAngle) out.isha = solver.sunAngleTime(sines.isha, in.isha, false);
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
  const MethodSines sines(method);
  Hours h;
  for (int pass = 0; pass < 3; ++pass) h = refine(solver, method, sines, h);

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
