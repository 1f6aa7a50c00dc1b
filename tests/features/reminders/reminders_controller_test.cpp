/*
 * Runs the reminders controller against a real store on virtual time and checks that its state and
 * the stored text stay in step. Each operation is a task that finish() drives to its end,
 * rethrowing its failure. After it, ids() reads the provider's state and storedIds() parses the
 * stored list. The store's before-replace hook counts writes or makes them fail, and a listener on
 * the provider shows when the state changes.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <regex>
#include <set>

#include "features/reminders/application/reminders_controller.h"
#include "reminder_scope.h"
#include "reminder_test_support.h"

namespace orvanta {
namespace {

using namespace reminder_testing;
using F = RecurrenceFrequency;

class RemindersControllerTest : public ::testing::Test {
 protected:
  RemindersController& controller() { return s.scope->read(remindersControllerProvider.notifier()); }
  std::vector<std::string> ids() {
    std::vector<std::string> out;
    for (const auto& e : s.scope->read(remindersControllerProvider)) out.push_back(e.id);
    return out;
  }
  // Call it only after something was stored, as the text is dereferenced without a check.
  std::vector<std::string> storedIds() {
    std::vector<std::string> out;
    for (const auto& e : nlohmann::ordered_json::parse(*s.store->getString("reminders.v1"))) {
      out.push_back(e["id"].get<std::string>());
    }
    return out;
  }
  // Weekly from 3 March 2025, so 10 and 17 March are occurrences that can be excluded.
  static Reminder series(std::string id) { return event(std::move(id), rule(F::weekly, greg(2025, 3, 3))); }
  static Reminder once(std::string id) { return event(std::move(id), rule(F::once, greg(2025, 3, 3))); }

  ReminderScope s;
};

TEST_F(RemindersControllerTest, UpsertAppendsThenReplacesInPlaceKeepingStoredExcludedDays) {
  finish(controller().upsert(series("a")));
  finish(controller().upsert(once("b")));
  finish(controller().excludeOccurrence("a", day(2025, 3, 10)));
  // Built afresh, this copy does not know that 10 March was excluded and claims 17 March instead.
  // The upsert takes its title but keeps the stored days, so an edit from an outdated copy cannot
  // bring back an excluded occurrence.
  auto edited = series("a");
  edited.title = "Renamed";
  edited.excludedDates = {day(2025, 3, 17)};
  finish(controller().upsert(edited));
  EXPECT_EQ(ids(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(storedIds(), ids());
  const auto stored = controller().byId("a");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->title, "Renamed");
  EXPECT_EQ(stored->excludedDates, std::vector<IsoDay>{day(2025, 3, 10)});
}

TEST_F(RemindersControllerTest, SeriesOperationsRefuseWhatNoLongerFits) {
  finish(controller().upsert(series("a")));
  finish(controller().upsert(once("o")));
  auto orphan = once("r");
  orphan.seriesId = "gone";
  // Only a ReminderStateError counts as a refusal; another exception leaves the lambda and fails
  // the test.
  const auto check = [&](QCoro::Task<void> task, const char* message) {
    try {
      finish(std::move(task));
      ADD_FAILURE() << "accepted; expected " << message;
    } catch (const ReminderStateError& e) {
      EXPECT_STREQ(e.what(), message);
    }
  };
  check(controller().upsert(orphan), RemindersController::kParentMissing);
  // 3 March is the day of "o", but a one-time event is no series and has no occurrence to exclude.
  // An unknown id and a day already excluded get the same message.
  check(controller().excludeOccurrence("o", day(2025, 3, 3)), RemindersController::kOccurrenceGone);
  check(controller().excludeOccurrence("nobody", day(2025, 3, 3)), RemindersController::kOccurrenceGone);
  finish(controller().excludeOccurrence("a", day(2025, 3, 10)));
  check(controller().excludeOccurrence("a", day(2025, 3, 10)), RemindersController::kOccurrenceGone);
  EXPECT_EQ(ids(), (std::vector<std::string>{"a", "o"}));
}

TEST_F(RemindersControllerTest, ExcludingWithAReplacementSplitsItOffAndDeletingTheSeriesTakesIt) {
  finish(controller().upsert(series("a")));
  finish(controller().upsert(once("b")));
  // Moves the clock past the earlier upserts, so the check of updatedAt below holds only if the
  // exclusion itself set it.
  s.time->advance(std::chrono::hours(1));
  // The replacement comes without a seriesId; the controller links it to "a" and appends it to the
  // list.
  finish(controller().excludeOccurrence("a", day(2025, 3, 10), once("r")));
  EXPECT_EQ(ids(), (std::vector<std::string>{"a", "b", "r"}));
  EXPECT_EQ(controller().byId("r")->seriesId, "a");
  EXPECT_EQ(controller().byId("a")->updatedAt, toStoredPrecision(s.time->now()));

  // Takes "r" along because its seriesId is "a"; "b" has no such link and stays.
  finish(controller().remove("a"));
  EXPECT_EQ(ids(), std::vector<std::string>{"b"});
  finish(controller().remove("nobody"));  // still written
  EXPECT_EQ(storedIds(), std::vector<std::string>{"b"});
}

TEST_F(RemindersControllerTest, SetEnabledWritesOnlyARealChange) {
  finish(controller().upsert(series("a")));
  int writes = 0;
  // Installed after the first upsert, which is therefore not counted. Returning true lets the
  // write go on.
  s.store->setBeforeReplaceHookForTesting([&] {
    ++writes;
    return true;
  });
  int changes = 0;
  auto sub = s.scope->listen(remindersControllerProvider, [&](const ReminderList&) { ++changes; });
  // The event is enabled already, so this changes nothing. The unknown id below is passed over
  // without an error, unlike in excludeOccurrence.
  finish(controller().setEnabled("a", true));
  finish(controller().setEnabled("nobody", false));
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(changes, 0);
  finish(controller().setEnabled("a", false));
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(controller().byId("a")->isEnabled);
}

TEST_F(RemindersControllerTest, AFailedWriteChangesNothingAndTheNextWriteStillRuns) {
  finish(controller().upsert(series("a")));
  s.store->setBeforeReplaceHookForTesting([] { return false; });
  // The state must not run ahead of the store: "b" may show up in neither once its write has
  // failed.
  EXPECT_THROW(finish(controller().upsert(once("b"))), ReminderSaveError);
  EXPECT_EQ(ids(), std::vector<std::string>{"a"});
  EXPECT_EQ(storedIds(), std::vector<std::string>{"a"});
  s.store->setBeforeReplaceHookForTesting({});
  finish(controller().upsert(once("c")));
  EXPECT_EQ(ids(), (std::vector<std::string>{"a", "c"}));
}

TEST_F(RemindersControllerTest, AWriteAskedForDuringAWriteRunsAfterItAndSeesItsResult) {
  auto& events = controller();
  std::vector<std::string> seen;
  std::optional<QCoro::Task<void>> inner;
  auto sub = s.scope->listen(remindersControllerProvider, [&](const ReminderList& list) {
    seen.push_back(std::to_string(list.size()));
    // Asks for the second write from inside the notification of the first. The check on `inner`
    // keeps the second notification from asking for a third.
    if (!inner) inner.emplace(events.upsert(once("second")));
  });
  finish(events.upsert(once("first")));
  ASSERT_TRUE(inner);
  // Brings out a failure of the second write, which would otherwise go unnoticed.
  finish(std::move(*inner));
  // The 2 shows that the second upsert built on the list holding "first" and did not replace it
  // with an older one.
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(ids(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(RemindersControllerTest, StateStartsFromTheStoreAndIdsAreRandomHex) {
  // Stored before anything reads the provider, so the first read has to take its state from here.
  ASSERT_TRUE(s.store->setString("reminders.v1", "[" + series("x").toJson().dump() + "]"));
  EXPECT_EQ(ids(), std::vector<std::string>{"x"});
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    const std::string id = RemindersController::newId();
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
    seen.insert(id);
  }
  // The set drops duplicates, so a size of 20 means that no two ids were equal.
  EXPECT_EQ(seen.size(), 20u);
}

}  // namespace
}  // namespace orvanta
