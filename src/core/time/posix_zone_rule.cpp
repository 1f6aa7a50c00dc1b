#include "core/time/posix_zone_rule.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace orvanta {

namespace {

using std::chrono::seconds;

// A cursor over the rule text; every read returns nothing on malformed text.
class RuleText {
 public:
  explicit RuleText(std::string_view text) : text_(text) {}

  bool atEnd() const { return pos_ == text_.size(); }
  bool take(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

  // "EST" (three or more letters) or "<+0330>" (three or more letters,
  // digits and signs between angle brackets).
  std::optional<std::string> name() {
    std::string out;
    if (take('<')) {
      while (pos_ < text_.size() && text_[pos_] != '>') {
        const char c = text_[pos_++];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-') return std::nullopt;
        out += c;
      }
      if (!take('>')) return std::nullopt;
    } else {
      while (pos_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[pos_]))) out += text_[pos_++];
    }
    if (out.size() < 3) return std::nullopt;
    return out;
  }

  // [+-]hh[:mm[:ss]] with at most `maxHours` hours.
  std::optional<seconds> duration(int maxHours) {
    int sign = 1;
    if (take('-')) {
      sign = -1;
    } else {
      take('+');
    }
    const auto hours = number(3);
    if (!hours || *hours > maxHours) return std::nullopt;
    long long total = *hours * 3600LL;
    if (take(':')) {
      const auto minutes = number(2);
      if (!minutes || *minutes > 59) return std::nullopt;
      total += *minutes * 60LL;
      if (take(':')) {
        const auto secs = number(2);
        if (!secs || *secs > 59) return std::nullopt;
        total += *secs;
      }
    }
    return seconds{sign * total};
  }

  std::optional<int> number(std::size_t maxDigits) {
    std::size_t digits = 0;
    int value = 0;
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])) && digits < maxDigits) {
      value = value * 10 + (text_[pos_++] - '0');
      ++digits;
    }
    if (digits == 0) return std::nullopt;
    return value;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

long long daysFromCivil(int year, unsigned month, unsigned day) {
  using namespace std::chrono;
  return sys_days{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}}
      .time_since_epoch()
      .count();
}

bool isLeap(int year) { return std::chrono::year{year}.is_leap(); }

int civilYear(ZoneSeconds instant) {
  using namespace std::chrono;
  return int(year_month_day{floor<days>(instant)}.year());
}

}  // namespace

long long PosixZoneRule::Change::dayNumber(int year) const {
  const long long jan1 = daysFromCivil(year, 1, 1);
  switch (kind) {
    case Kind::julianNoLeap:
      // February 29 is never counted: day 60 is always March 1.
      return jan1 + day - 1 + (isLeap(year) && day >= 60 ? 1 : 0);
    case Kind::zeroBased:
      return jan1 + day;
    case Kind::monthWeekDay:
      break;
  }
  const long long first = daysFromCivil(year, unsigned(month), 1);
  const int firstWeekday = int(((first + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
  long long result = first + (day - firstWeekday + 7) % 7 + 7LL * (week - 1);
  const unsigned length = unsigned(
      (std::chrono::year{year} / std::chrono::month{unsigned(month)} / std::chrono::last).day());
  while (result >= first + length) result -= 7;
  return result;
}

std::optional<PosixZoneRule> PosixZoneRule::parse(std::string_view text) {
  RuleText in(text);
  PosixZoneRule rule;
  const auto standardName = in.name();
  const auto standardWest = standardName ? in.duration(24) : std::nullopt;
  if (!standardWest) return std::nullopt;
  rule.standard_ = {-*standardWest, *standardName};
  if (in.atEnd()) return rule;

  const auto daylightName = in.name();
  if (!daylightName) return std::nullopt;
  rule.hasDst_ = true;
  rule.daylight_ = {rule.standard_.offset + seconds{3600}, *daylightName};
  if (in.peek() != ',' && !in.atEnd()) {
    const auto daylightWest = in.duration(24);
    if (!daylightWest) return std::nullopt;
    rule.daylight_.offset = -*daylightWest;
  }

  const auto change = [&in]() -> std::optional<Change> {
    Change c;
    if (in.take('J')) {
      const auto n = in.number(3);
      if (!n || *n < 1 || *n > 365) return std::nullopt;
      c.kind = Change::Kind::julianNoLeap;
      c.day = *n;
    } else if (in.take('M')) {
      const auto m = in.number(2);
      const auto w = m && in.take('.') ? in.number(1) : std::nullopt;
      const auto d = w && in.take('.') ? in.number(1) : std::nullopt;
      if (!d || *m < 1 || *m > 12 || *w < 1 || *w > 5 || *d > 6) return std::nullopt;
      c.kind = Change::Kind::monthWeekDay;
      c.month = *m;
      c.week = *w;
      c.day = *d;
    } else {
      const auto n = in.number(3);
      if (!n || *n > 365) return std::nullopt;
      c.kind = Change::Kind::zeroBased;
      c.day = *n;
    }
    if (in.take('/')) {
      const auto time = in.duration(167);
      if (!time) return std::nullopt;
      c.time = *time;
    }
    return c;
  };

  if (in.atEnd()) {
    // No dates given: the customary second Sunday of March to the first
    // Sunday of November, as other readers assume.
    rule.start_ = {Change::Kind::monthWeekDay, 0, 3, 2, seconds{7200}};
    rule.end_ = {Change::Kind::monthWeekDay, 0, 11, 1, seconds{7200}};
    return rule;
  }
  if (!in.take(',')) return std::nullopt;
  const auto start = change();
  if (!start || !in.take(',')) return std::nullopt;
  const auto end = change();
  if (!end || !in.atEnd()) return std::nullopt;
  rule.start_ = *start;
  rule.end_ = *end;
  return rule;
}

ZoneInfo PosixZoneRule::stretch(const Offset& type, bool dst, ZoneSeconds begin, ZoneSeconds end) const {
  return ZoneInfo{begin, end, type.offset, dst, type.abbreviation};
}

ZoneInfo PosixZoneRule::infoAt(ZoneSeconds instant) const {
  if (!hasDst_) return stretch(standard_, false, ZoneSeconds::min(), ZoneSeconds::max());

  // The changes of the years around the instant, in order. Where two fall
  // on the same instant the later one in the rule's own sequence holds
  // (daylight time all year is written as an end at the very instant of the
  // next start).
  struct Point {
    ZoneSeconds at;
    long long sequence;
    bool dst;
  };
  std::array<Point, 6> points;
  const int year = civilYear(instant + standard_.offset);
  std::size_t n = 0;
  for (int y = year - 1; y <= year + 1; ++y) {
    const ZoneSeconds start{seconds{start_.dayNumber(y) * 86400} + start_.time - standard_.offset};
    const ZoneSeconds end{seconds{end_.dayNumber(y) * 86400} + end_.time - daylight_.offset};
    points[n++] = {start, 2LL * y, true};
    points[n++] = {end, 2LL * y + 1, false};
  }
  std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) {
    return a.at != b.at ? a.at < b.at : a.sequence < b.sequence;
  });
  // Keep only real changes: the last of several at one instant, and only
  // where the kind of time changes.
  std::array<Point, 6> changes;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (i + 1 < n && points[i + 1].at == points[i].at) continue;
    if (kept > 0 && changes[kept - 1].dst == points[i].dst) continue;
    changes[kept++] = points[i];
  }

  std::size_t k = 0;
  while (k < kept && changes[k].at <= instant) ++k;
  // changes[k - 1] is the last change at or before the instant.
  const bool dst = k == 0 ? !changes[0].dst : changes[k - 1].dst;
  const ZoneSeconds begin = k == 0 ? ZoneSeconds::min() : changes[k - 1].at;
  const ZoneSeconds end = k < kept ? changes[k].at : ZoneSeconds::max();
  return stretch(dst ? daylight_ : standard_, dst, begin, end);
}

}  // namespace orvanta
