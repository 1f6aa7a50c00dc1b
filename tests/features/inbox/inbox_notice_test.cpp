/*
 * Checks how InboxNotice::parseList turns the text of a notice list into notices at a fixed
 * moment. Elements that are not objects are skipped and missing or null members take defaults, but
 * a member of the wrong type makes the whole parse fail, apart from an unreadable expiry. Expired
 * notices are dropped while parsing, and nesting beyond a fixed depth is refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/inbox/domain/inbox_notice.h"

namespace orvanta {
namespace {

const InboxInstant kNoticeNow{std::chrono::seconds(1'800'000'000)};  // 2027-01-15T08:00:00Z

TEST(InboxNoticeParsing, ListsAreReadLenientlyWhereTheyCanBe) {
  struct Case {
    const char* body;
    std::optional<std::vector<std::string>> ids;  // none: the parse fails
  };
  const std::vector<Case> cases = {
      {"[]", std::vector<std::string>{}},
      {"{}", std::nullopt},
      {"not json", std::nullopt},
      {R"([1, "x", null, {"id": "a"}])", std::vector<std::string>{"a"}},
      {R"([{"id": null, "title": null, "seen": null}])", std::vector<std::string>{""}},
      {R"([{"id": 5}])", std::nullopt},
      {R"([{"id": "a", "questions": {}}])", std::nullopt},
      {R"([{"id": "a", "seen": "yes"}])", std::nullopt},
      {R"([{"id": "a", "questions": [1, {"id": 2}]}])", std::nullopt},
      // Expiry: past drops the notice; empty, malformed or non-text never expire.
      {R"([{"id": "past", "expiresUtc": "2027-01-15T07:59:59Z"}, {"id": "now", "expiresUtc": "2027-01-15T08:00:00Z"},
           {"id": "later", "expiresUtc": "2027-01-15T11:30:01+03:30"}, {"id": "empty", "expiresUtc": ""},
           {"id": "bad", "expiresUtc": "soon"}, {"id": "number", "expiresUtc": 5}])",
       std::vector<std::string>{"later", "empty", "bad", "number"}},
  };
  for (const auto& c : cases) {
    const auto list = InboxNotice::parseList(c.body, kNoticeNow);
    // An absent result has to be told apart from an empty list, which is a valid answer.
    ASSERT_EQ(list.has_value(), c.ids.has_value()) << c.body;
    if (!list) continue;
    std::vector<std::string> ids;
    for (const auto& notice : *list) ids.push_back(notice.id);
    EXPECT_EQ(ids, *c.ids) << c.body;
  }
}

TEST(InboxNoticeParsing, MembersTakeTheirDefaults) {
  const auto list = InboxNotice::parseList(
      R"([{}, {"kind": "survey", "questions": [{"options": ["a", 1, 1.5, true, null]}, 3], "answered": true}])",
      kNoticeNow);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);
  // An empty object is still a notice, equal to a default-made one.
  EXPECT_EQ((*list)[0], InboxNotice{});
  EXPECT_EQ((*list)[0].kind, "message");
  const InboxNotice& survey = (*list)[1];
  EXPECT_TRUE(survey.isSurvey());
  EXPECT_TRUE(survey.answered);
  ASSERT_EQ(survey.questions.size(), 1u);
  EXPECT_EQ(survey.questions[0].kind, "text");
  // Options that are not text are kept as their JSON text instead of being skipped, so null
  // becomes "null".
  EXPECT_EQ(survey.questions[0].options, (std::vector<std::string>{"a", "1", "1.5", "true", "null"}));
}

TEST(InboxNoticeParsing, AnswersNestedBeyondTheCapAreRefusedWithoutExhaustingTheStack) {
  // An option nested at the cap is written out; 8 MiB of nested arrays in
  // an option, once written out level by level, overflowed the stack.
  const auto nested = [](std::size_t depth) {
    // The outermost bracket is the options array itself, so depth d holds one option of d - 1
    // nested arrays.
    return R"([{"questions": [{"options": )" + std::string(depth, '[') + std::string(depth, ']') + "}]}]";
  };
  // The notice list, a notice, its questions and a question take four levels.
  const std::size_t options = InboxNotice::kMaxDepth - 4;
  const auto atCap = InboxNotice::parseList(nested(options), kNoticeNow);
  ASSERT_TRUE(atCap);
  ASSERT_EQ(atCap->front().questions.front().options.size(), 1u);
  EXPECT_EQ(atCap->front().questions.front().options.front(), std::string(options - 1, '[') + std::string(options - 1, ']'));
  // One level more than the cap fails the parse, which pins the limit exactly.
  EXPECT_FALSE(InboxNotice::parseList(nested(options + 1), kNoticeNow));
  EXPECT_FALSE(InboxNotice::parseList(nested(8u << 20), kNoticeNow));
}

}  // namespace
}  // namespace orvanta
