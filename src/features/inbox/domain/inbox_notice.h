#pragma once

// Notices the backend addresses to this device: messages and surveys.
//
//   std::optional<std::vector<InboxNotice>> list = InboxNotice::parseList(body, now);
//
// The backend's JSON is read leniently where it can be (absent or null
// members take their defaults, elements that are not objects are skipped)
// and strictly where a wrong type means a broken answer (a number as "id",
// "questions" that is not an array): then the whole list fails.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

using InboxInstant = std::chrono::sys_time<std::chrono::microseconds>;

struct InboxQuestion {
  std::string id;
  std::string text;
  // "single" is a choice among the options; any other kind is free text.
  std::string kind = "text";
  std::vector<std::string> options;

  bool isSingleChoice() const { return kind == "single"; }
  friend bool operator==(const InboxQuestion&, const InboxQuestion&) = default;
};

struct InboxNotice {
  std::string id;
  std::string kind = "message";
  std::string title;
  std::string body;
  std::vector<InboxQuestion> questions;
  bool seen = false;
  bool answered = false;
  // none: never expires.
  std::optional<InboxInstant> expiresUtc;

  bool isSurvey() const { return kind == "survey"; }
  // No expiry, or one strictly after `now`.
  bool isActive(InboxInstant now) const { return !expiresUtc || *expiresUtc > now; }

  InboxNotice withSeen(bool value) const {
    InboxNotice copy = *this;
    copy.seen = value;
    return copy;
  }
  InboxNotice withAnswered(bool value) const {
    InboxNotice copy = *this;
    copy.answered = value;
    return copy;
  }

  friend bool operator==(const InboxNotice&, const InboxNotice&) = default;

  // The active notices of a presence answer, in the server's order; none
  // when the text is not a JSON array, nests deeper than kMaxDepth or a
  // notice is malformed.
  static std::optional<std::vector<InboxNotice>> parseList(std::string_view text, InboxInstant now);

  // How deeply an answer may nest: options of any shape are written back
  // out as text, one call per level, so a hostile answer of nested arrays
  // would otherwise exhaust the stack.
  static constexpr int kMaxDepth = 64;
};

}  // namespace orvanta
