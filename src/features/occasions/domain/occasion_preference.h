#pragma once
// What the user chose for one occasion: followed or not, and an optional
// reminder some days before at a minute of the day. The map keeps insertion
// order (the stored list is written in it); an entry neither followed nor
// with a reminder is never kept.
//
// Stored form, one text per entry: "id:followed:daysBefore:minutes" with -1:-1
// for no reminder (101:1:-1:-1, 205:0:3:1200). The earlier form "id:minutes"
// (followed, reminder one day before) is still read.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvanta {

struct OccasionAlert {
  static constexpr int kMaxDaysBefore = 365;
  static constexpr int kMinutesPerDay = 1440;

  int daysBefore = 0;  // 0..365
  int minutes = 0;     // 0..1439, the minute of the day
  friend bool operator==(const OccasionAlert&, const OccasionAlert&) = default;
};

struct OccasionPreference {
  std::optional<OccasionAlert> alert;
  bool followed = false;

  bool isEmpty() const { return !alert && !followed; }
  friend bool operator==(const OccasionPreference&, const OccasionPreference&) = default;
};

class OccasionPreferenceMap {
 public:
  using Entry = std::pair<long long, OccasionPreference>;

  const OccasionPreference* find(long long id) const;
  // Sets an entry (a new id goes to the end, an existing one keeps its
  // place); an empty preference removes the id.
  OccasionPreferenceMap with(long long id, const OccasionPreference& preference) const;

  const std::vector<Entry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }

  // Unreadable or out-of-range texts are skipped one by one; a later text for
  // the same id replaces the earlier one.
  static OccasionPreferenceMap fromStoredList(const std::vector<std::string>& texts);
  std::vector<std::string> toStoredList() const;

  friend bool operator==(const OccasionPreferenceMap&, const OccasionPreferenceMap&) = default;

 private:
  std::vector<Entry> entries_;
};

}  // namespace orvanta
