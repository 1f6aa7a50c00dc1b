/*
 * Checks how time zones are read from binary zone files and from the text rules that such files
 * carry as a footer. TzifFile builds a small file in memory from editable fields, so a test can
 * break one field and look for the matching reason in the error. The rule tests parse a text and
 * ask for the offset at chosen instants, mostly just before and at a change. Expected intervals
 * include their beginning and exclude their end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/time/posix_zone_rule.h"
#include "core/time/time_zone.h"

namespace orvanta {
namespace {

using namespace std::chrono;
using Bytes = std::vector<unsigned char>;

// The abbreviation is a byte index into the file's character block, not a number of a name. Index
// 6 finds "+0430" in the sample, because "+0330" and its zero take six bytes.
struct RawType {
  std::int32_t offset;
  std::uint8_t dst;
  std::uint8_t abbreviation;
};

// A version 2 zone file: an empty 32-bit block, then the 64-bit data and the
// footer.
struct TzifFile {
  // Seconds since 1970. Entry i of changeTypes gives the index in `types` that holds from
  // changes[i] on, so both lists need the same length.
  std::vector<std::int64_t> changes;
  std::vector<std::uint8_t> changeTypes;
  std::vector<RawType> types = {{0, 0, 0}};
  // The explicit length keeps the terminating zero, which a plain literal would lose.
  std::string chars = std::string("UTC\0", 4);
  std::string footer;

  Bytes bytes() const {
    Bytes out;
    // Writes the low `size` bytes, highest first: 0x0102 in four bytes becomes 00 00 01 02.
    // Negative numbers are cast to unsigned by the callers and so keep their two's complement
    // bits.
    const auto be = [&out](std::uint64_t v, int size) {
      for (int k = size - 1; k >= 0; --k) out.push_back(static_cast<unsigned char>(v >> (8 * k)));
    };
    // 5 + 15 + 6 x 4 = 44 bytes. The three counts fixed at zero belong to tables that bytes() does
    // not write.
    const auto header = [&](std::uint32_t timecnt, std::uint32_t typecnt, std::uint32_t charcnt) {
      out.insert(out.end(), {'T', 'Z', 'i', 'f', '2'});
      out.insert(out.end(), 15, 0);
      for (std::uint32_t count : {0u, 0u, 0u, timecnt, typecnt, charcnt}) be(count, 4);
    };
    // The first block still needs one type (4 + 1 + 1 bytes) and one character. With its header it
    // takes 51 bytes, and a reader must skip them to reach the real data.
    header(0, 1, 1);
    be(0, 4);
    be(0, 1);
    be(0, 1);
    out.push_back(0);
    header(std::uint32_t(changes.size()), std::uint32_t(types.size()), std::uint32_t(chars.size()));
    for (auto c : changes) be(std::uint64_t(c), 8);
    for (auto t : changeTypes) out.push_back(t);
    for (const auto& t : types) {
      be(std::uint32_t(t.offset), 4);
      out.push_back(t.dst);
      out.push_back(t.abbreviation);
    }
    out.insert(out.end(), chars.begin(), chars.end());
    out.push_back('\n');
    out.insert(out.end(), footer.begin(), footer.end());
    out.push_back('\n');
    return out;
  }
};

// A zone that moved from +03:30 to +04:30 at instant 1000 and has kept a
// +03:30 rule since.
TzifFile sampleFile() {
  TzifFile f;
  f.changes = {1000};
  f.changeTypes = {1};
  f.types = {{12600, 0, 0}, {16200, 1, 6}};
  f.chars = std::string("+0330\0+0430\0", 12);
  // The sign is reversed in such rules: -3:30 means 3:30 ahead of UTC, or 12600 seconds.
  f.footer = "<+0330>-3:30";
  return f;
}

TEST(TimeZoneFile, ReadsChangesTypesAndFooter) {
  const TimeZone zone = TimeZone::fromTzif("Test/Zone", sampleFile().bytes());
  EXPECT_EQ(zone.name(), "Test/Zone");
  const auto before = zone.infoAt(sys_seconds{seconds{999}});
  // Before the first change the first type holds, from the earliest possible instant up to, but
  // not including, 1000.
  EXPECT_EQ(before, (ZoneInfo{sys_seconds::min(), sys_seconds{seconds{1000}}, seconds{12600}, false, "+0330"}));
  const auto from = zone.infoAt(sys_seconds{seconds{1000}});
  // The last change names type 1 with 16200 seconds, yet the footer decides from that instant on.
  // Without a footer the last type stays in force, as the check at 5000 shows.
  EXPECT_EQ(from.offset, seconds{12600}) << "the footer holds from the last change on";
  EXPECT_EQ(from.begin, sys_seconds{seconds{1000}});
  EXPECT_EQ(from.abbreviation, "+0330");
  TzifFile withoutFooter = sampleFile();
  withoutFooter.footer.clear();
  EXPECT_EQ(TimeZone::fromTzif("x", withoutFooter.bytes()).infoAt(sys_seconds{seconds{5000}}).abbreviation, "+0430");
}

TEST(TimeZoneFile, BrokenFilesAreRefusedWithAReason) {
  const Bytes good = sampleFile().bytes();
  // Gives the reason for a refusal, or an empty text if the file was accepted.
  const auto refused = [](const Bytes& bytes) {
    try {
      TimeZone::fromTzif("x", bytes);
      return std::string();
    } catch (const ZoneFileError& e) {
      return std::string(e.what());
    }
  };
  // The cuts fall in the mark, in each of the two headers and, at 122 of 142 bytes, in the
  // abbreviations. The last cut removes only the newline that closes the footer.
  for (std::size_t cut : {std::size_t{0}, std::size_t{3}, std::size_t{30}, std::size_t{60}, good.size() - 20,
                          good.size() - 1}) {
    EXPECT_NE(refused(Bytes(good.begin(), good.begin() + cut)), "") << "cut at " << cut;
  }
  Bytes badMark = good;
  badMark[0] = 'X';
  EXPECT_NE(refused(badMark).find("TZif"), std::string::npos);

  TzifFile f = sampleFile();
  f.changeTypes = {7};
  EXPECT_NE(refused(f.bytes()).find("missing time type"), std::string::npos);
  f = sampleFile();
  f.changes = {1000, 1000};
  // Two types for two changes, so the repeated instant is the only thing wrong.
  f.changeTypes = {1, 0};
  EXPECT_NE(refused(f.bytes()).find("ascending"), std::string::npos);
  f = sampleFile();
  f.chars = "+0330";  // no terminating zero
  // The second type must go as well: its index 6 would lie outside the five characters and could
  // cause a different error.
  f.types = {{12600, 0, 0}};
  f.changeTypes = {0};
  EXPECT_NE(refused(f.bytes()).find("terminated"), std::string::npos);
  f = sampleFile();
  f.types[1].abbreviation = 40;
  EXPECT_NE(refused(f.bytes()).find("abbreviation"), std::string::npos);
  f = sampleFile();
  f.types[1].offset = 200000;
  EXPECT_NE(refused(f.bytes()).find("offset"), std::string::npos);
  f = sampleFile();
  f.footer = "nonsense rule";
  EXPECT_NE(refused(f.bytes()).find("footer"), std::string::npos);
}

// The arguments are UTC, not local time in the zone under test.
ZoneSeconds at(int y, int m, int d, int h = 0, int min = 0) {
  return sys_days{year{y} / m / d} + hours{h} + minutes{min};
}

TEST(PosixZoneRule, FollowsEveryKindOfRule) {
  struct Case {
    const char* rule;
    ZoneSeconds instant;
    // Minutes ahead of UTC, so the sign is opposite to the one in the rule: EST5 gives -300.
    int offsetMinutes;
    const char* abbreviation;
  };
  // Rule times are local time before the change. M3.4.4/26 is the fourth Thursday of March, the
  // 27th in 2042, plus 26 hours: 02:00 on the 28th at two hours ahead of UTC, which is 00:00 UTC.
  const Case cases[] = {
      {"EST5EDT,M3.2.0,M11.1.0", at(2040, 3, 11, 6, 59), -300, "EST"},  // 01:59 EST
      {"EST5EDT,M3.2.0,M11.1.0", at(2040, 3, 11, 7, 0), -240, "EDT"},   // 02:00 EST becomes 03:00 EDT
      {"EST5EDT,M3.2.0,M11.1.0", at(2040, 11, 4, 5, 59), -240, "EDT"},
      {"EST5EDT,M3.2.0,M11.1.0", at(2040, 11, 4, 6, 0), -300, "EST"},
      // Southern hemisphere: daylight time spans the new year.
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", at(2045, 1, 15), 660, "AEDT"},
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", at(2045, 6, 15), 600, "AEST"},
      // Last Sunday of March and of October, at 01:00 UTC.
      {"CET-1CEST,M3.5.0,M10.5.0/3", at(2044, 3, 27, 0, 59), 60, "CET"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", at(2044, 3, 27, 1, 0), 120, "CEST"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", at(2044, 10, 30, 1, 0), 60, "CET"},
      // Daylight time all year is written as an end at the next start.
      {"EST5EDT4,0/0,J365/25", at(2050, 1, 1, 4, 59), -240, "EDT"},
      {"EST5EDT4,0/0,J365/25", at(2050, 7, 1), -240, "EDT"},
      {"EST5EDT4,0/0,J365/25", at(2050, 12, 31, 23), -240, "EDT"},
      // Julian days skip 29 February; zero-based days count it. In the leap
      // year 2048, J60 is 1 March and day 59 is 29 February.
      {"AAA0BBB,J60/0,J300/0", at(2048, 2, 29, 23, 59), 0, "AAA"},
      {"AAA0BBB,J60/0,J300/0", at(2048, 3, 1), 60, "BBB"},
      {"AAA0BBB,59/0,300/0", at(2048, 2, 28, 23, 59), 0, "AAA"},
      {"AAA0BBB,59/0,300/0", at(2048, 2, 29), 60, "BBB"},
      // Times beyond a day and negative ones.
      // (-2:00 on Sunday 31 March 2041 is 22:00 on the Saturday.)
      {"<-03>3<-02>,M3.5.0/-2,M10.5.0/-1", at(2041, 3, 31, 0, 59), -180, "-03"},
      {"<-03>3<-02>,M3.5.0/-2,M10.5.0/-1", at(2041, 3, 31, 1, 0), -120, "-02"},
      {"IST-2IDT,M3.4.4/26,M10.5.0", at(2042, 3, 27, 23, 59), 120, "IST"},
      {"IST-2IDT,M3.4.4/26,M10.5.0", at(2042, 3, 28, 0, 0), 180, "IDT"},
      {"<+0330>-3:30", at(2100, 1, 1), 210, "+0330"},
      {"<+1245>-12:45<+1345>,M9.5.0/2:45,M4.1.0/3:45", at(2060, 1, 1), 825, "+1345"},
  };
  for (const Case& c : cases) {
    const auto rule = PosixZoneRule::parse(c.rule);
    ASSERT_TRUE(rule) << c.rule;
    const ZoneInfo info = rule->infoAt(c.instant);
    EXPECT_EQ(info.offset, minutes{c.offsetMinutes}) << c.rule << " at " << c.instant.time_since_epoch().count();
    EXPECT_EQ(info.abbreviation, c.abbreviation) << c.rule;
    // The reported interval must contain the instant that was asked for, also when that instant is
    // the change itself.
    EXPECT_TRUE(info.begin <= c.instant && c.instant < info.end) << c.rule;
  }
}

TEST(PosixZoneRule, RefusesMalformedRules) {
  // Many entries step just past a limit: month 13, week 6, weekday 7, J0, day 366, offset hour 25,
  // minute 60 and change time 168. Others lack a part, use too short a name or carry an extra
  // character.
  for (const char* text : {"", "E5", "EST", "EST5EDT,M3.2.0", "EST5EDT,M13.2.0,M11.1.0", "EST5EDT,M3.6.0,M11.1.0",
                           "EST5EDT,M3.2.7,M11.1.0", "EST5EDT,J0,J100", "EST5EDT,366,100", "<+03", "<+3>-3",
                           "EST25", "EST5EDT,M3.2.0/168,M11.1.0", "EST5:60", "EST5EDT,M3.2.0,M11.1.0x"}) {
    EXPECT_FALSE(PosixZoneRule::parse(text)) << text;
  }
  const auto implied = PosixZoneRule::parse("EST5EDT");
  ASSERT_TRUE(implied);
  // The rule gives neither a daylight offset nor dates, yet July must be daylight time at -5 + 1 =
  // -4 hours.
  EXPECT_EQ(implied->infoAt(at(2040, 7, 1)).offset, hours(-4)) << "daylight time one hour ahead by default";
}

}  // namespace
}  // namespace orvanta
