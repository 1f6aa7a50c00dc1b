// The label worker on a real "tilevane labels" thread with a fake placer:
// messages sent before the worker is ready go in order, answers come back on
// the UI thread, mirrors cross once (or as indices) and are dropped past 256,
// an installation or a dropped pass makes late answers harmless, and a
// failed start, a thread that ends, a placer that throws and a dispose in the
// middle of a pass each leave the UI side in a state it can go on from.
#include <gtest/gtest.h>

#include <QPointer>
#include <algorithm>
#include <chrono>
#include <map>
#include <stdexcept>
#include <QThread>
#include <condition_variable>
#include <mutex>

#include "support/event_loop.h"
#include "tilevane/core/worker_test_support.h"
#include "tilevane/labelpainter/worker/label_placement_worker.h"
#include "tilevane/labelpainter/worker/label_worker_support.h"
#include "tilevane/labelpainter/worker/label_worker_thread.h"
#include "tilevane/labelpainter/worker/worker_pass_tracker.h"

namespace tilevane::labels {
namespace {

using orvanta::testing::processEventsUntil;
using testing::listOf;
using testing::pointLabel;
using testing::workerTheme;
using tilevane::testing::KeepingStarter;
using tilevane::testing::RefusingStarter;
using tilevane::testing::workerTestApp;

// What the fake placer saw, shared with the worker thread (hence the lock),
// and a gate that can hold a pass in the placer.
struct PlacerProbe {
  // The placer and its factory hold this lock while they write to the probe on the worker thread.
  // Tests take it before they read the results.
  std::mutex mutex;
  std::condition_variable changed;
  int installs = 0;
  // Counted on entry, before the gate, whereas passesDone is counted after it. A held pass
  // therefore shows as 1 started and 0 done.
  int passes = 0;
  int passesDone = 0;
  bool sawIcons = false;
  std::string threadName;
  bool ranOnUiThread = false;
  std::vector<std::vector<std::int32_t>> ids;  // per pass, candidates in order
  std::vector<std::vector<std::u16string>> texts;
  std::vector<int> measured;  // per pass, candidates with a measured text
  bool hold = false;
  // Applies to one pass: the placer resets it as it reads it.
  bool throwNext = false;
  // Set when the probe is constructed, so a probe has to be made on the UI thread.
  QThread* uiThread = QThread::currentThread();

  void release() {
    {
      // The flag changes under the lock, so the placer cannot check it and then miss the wake-up
      // before it starts waiting.
      std::lock_guard lock(mutex);
      hold = false;
    }
    changed.notify_all();
  }
  template <typename Predicate>
  bool waitFor(Predicate done) {
    std::unique_lock lock(mutex);
    // Gives up after 30 seconds and returns false, so a pass that never arrives fails the test and
    // does not hang it.
    return changed.wait_for(lock, std::chrono::seconds(30), [&] { return done(*this); });
  }
};

// Places every candidate not among the incumbents, in frame order; even ids
// remember the anchor "top", a candidate without measured text has its text
// dropped.
class FakePlacer final : public WorkerPlacer {
 public:
  explicit FakePlacer(std::shared_ptr<PlacerProbe> probe) : probe_(std::move(probe)) {}

  // Records all the candidates first, then stops at the gate, then throws or returns. As the
  // records are written before the gate, a test can read them while the pass is held.
  std::vector<WorkerWinner> place(const WorkerPassInput& pass) override {
    std::unique_lock lock(probe_->mutex);
    ++probe_->passes;
    probe_->threadName = QThread::currentThread()->objectName().toStdString();
    probe_->ranOnUiThread = QThread::currentThread() == probe_->uiThread;
    std::vector<std::int32_t> ids;
    std::vector<std::u16string> texts;
    int measured = 0;
    std::vector<WorkerWinner> winners;
    for (const PlacedSymbol& c : pass.candidates) {
      ids.push_back(c.id);
      texts.push_back(c.instance->text);
      // A null result means the candidate came without a measured size. It is not counted, and its
      // winner is marked as having its text dropped.
      const MeasuredText* text = pass.measured.find(c.instance);
      measured += text ? 1 : 0;
      // Incumbents are skipped after they were recorded, so they show up in the probe's ids but
      // not among the winners.
      if (std::find(pass.incumbents.begin(), pass.incumbents.end(), c.id) != pass.incumbents.end()) continue;
      // Id 12 with a measured text wins with the anchor "top" and its text kept. Id 11 without one
      // wins with no anchor and its text dropped.
      winners.push_back({c.id, c.order, c.id % 2 == 0 ? std::optional<std::u16string>(u"top") : std::nullopt,
                         text == nullptr, false});
    }
    probe_->ids.push_back(ids);
    probe_->texts.push_back(texts);
    probe_->measured.push_back(measured);
    probe_->changed.notify_all();
    // The wait gives up the lock while the gate is closed, otherwise release() could not get in to
    // open it.
    probe_->changed.wait(lock, [&] { return !probe_->hold; });
    const bool fail = std::exchange(probe_->throwNext, false);
    // Counted before the throw, so a failing pass is also counted as done.
    ++probe_->passesDone;
    probe_->changed.notify_all();
    if (fail) throw std::runtime_error("placer failed");
    return winners;
  }

 private:
  std::shared_ptr<PlacerProbe> probe_;
};

WorkerPlacerFactory fakePlacers(const std::shared_ptr<PlacerProbe>& probe) {
  // Each installation that reaches the worker asks for a new placer, so installs counts those that
  // arrived. The probe is held by shared pointer and can outlive the test's own use of it.
  return [probe](std::shared_ptr<Theme>, std::shared_ptr<const SpriteAtlas> icons) {
    {
      std::lock_guard lock(probe->mutex);
      ++probe->installs;
      probe->sawIcons = icons && (*icons)["city"] != nullptr;
    }
    return std::make_unique<FakePlacer>(probe);
  };
}

ExprValue named(const char16_t* name) {
  MapBuilder builder;
  builder.set(u"name", ExprValue::text(name));
  return builder.build();
}

// A tile of `n` measured point labels (the second unmeasured) with ids from
// `firstId`.
struct Tile {
  // Symbols and ids go together by position: ids[i] belongs to symbols[i], and both lists must
  // have the same length.
  SymbolList symbols;
  std::shared_ptr<const std::vector<std::int32_t>> ids;
};
Tile tileOf(const std::shared_ptr<const Theme>& theme, int n, int firstId, const std::u16string& prefix = u"city") {
  std::vector<SymbolInstance> symbols;
  std::vector<std::int32_t> ids;
  for (int i = 0; i < n; ++i) {
    // The texts are the prefix and a letter, such as "cityA" and "cityB". The last argument is
    // false for i = 1, which leaves the second label without a style memo and therefore
    // unmeasured.
    symbols.push_back(pointLabel(theme, prefix + std::u16string(1, static_cast<char16_t>(u'A' + i)), 10.0 * i, 20,
                                 named(u"x"), i, i != 1));
    ids.push_back(firstId + i);
  }
  return {listOf(std::move(symbols)), std::make_shared<const std::vector<std::int32_t>>(std::move(ids))};
}

std::optional<TextMeasurement> eightPixelMeasure(const SymbolInstance& s, bool) {
  return TextMeasurement{QSizeF(8.0 * static_cast<double>(s.text.size()), 16), {}};
}
LabelPlacementWorker::MirrorBuild buildOf(const SymbolList& symbols) {
  // The list is captured by value, so the returned build keeps it alive until it is run.
  return [symbols] { return mirrorOf(*symbols, eightPixelMeasure); };
}

// Numbers the candidates through all cohorts: with tiles of 3 and 2 labels the cohorts start at
// order 0 and 3, and the winners' copies refer to these numbers.
LabelPassRequest passOver(int id, std::vector<std::pair<int, const Tile*>> cohorts) {
  LabelPassRequest request;
  request.id = id;
  request.width = 1024;
  request.height = 760;
  request.styleZoom = 14.3;
  int order = 0;
  for (auto [mirror, tile] : cohorts) {
    // The ids are copied into the request, so the tile need not outlive the call. The cohort's
    // origin is (100, 50) and its scale 2.
    request.cohorts.push_back({*tile->ids, mirror, order, 100, 50, false, 0, 2});
    order += static_cast<int>(tile->ids->size());
  }
  return request;
}

SpriteAtlas cityIcons() {
  Sprite city;
  city.width = city.height = 12;
  return SpriteAtlas(QImage(), {{"city", city}}, 2, "sprites");
}

struct Replies {
  std::vector<LabelPassReply> got;
  bool onUiThread = true;
  // The action holds a pointer to this object, so a Replies must stay in place as long as an
  // answer may still be delivered.
  LabelPlacementWorker::ReplyAction action() {
    return [this](const LabelPassReply& reply) {
      // Once an answer has come on another thread, this stays false.
      onUiThread = onUiThread && QThread::currentThread() == workerTestApp().thread();
      got.push_back(reply);
    };
  }
};

// A probe for the fake placers, the worker theme, and the worker a test
// starts.
class LabelWorker : public ::testing::Test {
 protected:
  // Answers come back through the Qt event loop, which needs an application object.
  LabelWorker() { workerTestApp(); }

  // A worker with the fake placer on a thread of `starter`'s, its failures
  // counted.
  void start(WorkerThreadStarter& starter = WorkerThreadStarter::standard()) {
    worker = createLabelWorker(fakePlacers(probe), [this] { ++failures; }, starter);
  }
  // The same, installed with the worker theme and no icons.
  void startInstalled() {
    start();
    worker->install(*theme, nullptr);
  }

  std::shared_ptr<PlacerProbe> probe = std::make_shared<PlacerProbe>();
  int failures = 0;
  const std::shared_ptr<const Theme> theme = workerTheme();
  // Declared last and so destroyed first, while the failure counter its callback writes to still
  // exists.
  std::unique_ptr<LabelPlacementWorker> worker;
};

TEST_F(LabelWorker, WhatIsSentBeforeTheWorkerIsReadyGoesInOrderAndTheAnswerComesBackOnTheUiThread) {
  start();
  const Tile a = tileOf(theme, 3, 10), b = tileOf(theme, 2, 20, u"town");
  // The event loop has not run since the start, so the calls that follow are made before the
  // worker can report itself ready.
  EXPECT_FALSE(worker->ready());
  const SpriteAtlas icons = cityIcons();
  worker->install(*theme, &icons);
  const int mirrorA = worker->mirror(a.symbols, buildOf(a.symbols));
  const int mirrorB = worker->mirror(b.symbols, buildOf(b.symbols));
  EXPECT_EQ(mirrorA, 1);
  EXPECT_EQ(mirrorB, 2);
  // The build throws if it is called, so getting the old id back proves that the list was
  // recognised without being read.
  EXPECT_EQ(worker->mirror(a.symbols, [] () -> LabelMirror { throw std::logic_error("built twice"); }), mirrorA)
      << "a list the worker keeps is not mirrored again";
  Replies replies;
  auto request = passOver(7, {{mirrorA, &a}, {mirrorB, &b}});
  request.incumbents = {11};
  worker->place(request, replies.action());
  // Not usable, yet the pass was accepted: it waits with the installation and the mirrors and is
  // sent after them.
  EXPECT_FALSE(worker->usable()) << "not ready yet";

  ASSERT_TRUE(processEventsUntil([&] { return !replies.got.empty(); }));
  EXPECT_TRUE(worker->ready());
  EXPECT_TRUE(worker->usable());
  EXPECT_TRUE(replies.onUiThread);
  const LabelPassReply& reply = replies.got[0];
  EXPECT_EQ(reply.id, 7);
  EXPECT_EQ(reply.missingCohorts, 0);
  // Id 11 is an incumbent and does not win again.
  EXPECT_EQ(reply.winners, (std::vector<std::int32_t>{10, 12, 20, 21}));
  // The copies are orders across both tiles. 1 is absent because it belongs to id 11, and tile b
  // starts at 3.
  EXPECT_EQ(reply.copies, (std::vector<std::int32_t>{0, 2, 3, 4}));
  EXPECT_EQ(reply.anchors, (std::vector<std::optional<std::u16string>>{u"top", u"top", u"top", std::nullopt}));
  EXPECT_EQ(reply.textDropped, (std::vector<std::uint8_t>{0, 0, 0, 1})) << "town B was never measured";
  EXPECT_EQ(reply.iconDropped, (std::vector<std::uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(worker->pendingActions(), 0u);

  // The worker thread is still alive, so the probe is read under its lock.
  std::lock_guard lock(probe->mutex);
  EXPECT_EQ(probe->installs, 1);
  EXPECT_TRUE(probe->sawIcons);
  EXPECT_EQ(probe->threadName, "tilevane labels");
  EXPECT_FALSE(probe->ranOnUiThread);
  EXPECT_EQ(probe->ids[0], (std::vector<std::int32_t>{10, 11, 12, 20, 21}));
  EXPECT_EQ(probe->texts[0][3], u"townA");
  // Five candidates, less the second label of each tile: ids 11 and 21 have no measured text.
  EXPECT_EQ(probe->measured[0], 3);
  EXPECT_EQ(failures, 0);
}

TEST_F(LabelWorker, AReSelectedListCrossesAsIndicesAndThe257thMirrorDropsTheLeastRecent) {
  startInstalled();
  const Tile full = tileOf(theme, 6, 1);
  const int source = worker->mirror(full.symbols, buildOf(full.symbols));

  // The first, third and fifth candidates, copied into a list of their own.
  Tile kept{listOf({(*full.symbols)[0], (*full.symbols)[2], (*full.symbols)[4]}),
            std::make_shared<const std::vector<std::int32_t>>(std::vector<std::int32_t>{1, 3, 5})};
  // Tells the worker that the new list consists of entries 0, 2 and 4 of the full one. It must be
  // said before the list is mirrored, or mirror() would need the full build.
  worker->noteSubset(kept.symbols, full.symbols, {0, 2, 4});
  // The throwing build shows that the list crosses without being built: the indices and the mirror
  // of its source are enough.
  const int subset = worker->mirror(kept.symbols, [] () -> LabelMirror { throw std::logic_error("sent in full"); });
  EXPECT_NE(subset, source);
  EXPECT_FALSE(worker->failed());

  Replies replies;
  worker->place(passOver(1, {{subset, &kept}}), replies.action());
  ASSERT_TRUE(processEventsUntil([&] { return replies.got.size() == 1; }));
  EXPECT_EQ(replies.got[0].missingCohorts, 0);
  EXPECT_EQ(replies.got[0].winners, (std::vector<std::int32_t>{1, 3, 5}));
  {
    std::lock_guard lock(probe->mutex);
    EXPECT_EQ(probe->texts.back(), (std::vector<std::u16string>{u"cityA", u"cityC", u"cityE"}))
        << "the source's candidates at the indices";
  }

  // 255 more lists: 257 in all, so the least recently used goes.
  std::vector<Tile> more;
  for (int i = 0; i < 255; ++i) more.push_back(tileOf(theme, 1, 1000 + i));
  // Mirroring a kept list again sends nothing new but marks it as used, which leaves the subset as
  // the oldest.
  worker->mirror(full.symbols, buildOf(full.symbols));  // now the subset is the least recent
  std::vector<int> ids;
  for (const Tile& t : more) ids.push_back(worker->mirror(t.symbols, buildOf(t.symbols)));
  // The source took id 1, the subset 2 and the 255 lists 3 to 257, one more than the 256 that are
  // kept.
  EXPECT_EQ(ids.back(), 257);
  worker->place(passOver(2, {{subset, &kept}, {source, &full}, {ids.back(), &more.back()}}), replies.action());
  ASSERT_TRUE(processEventsUntil([&] { return replies.got.size() == 2; }));
  EXPECT_EQ(replies.got[1].missingCohorts, 1) << "the evicted subset was dropped on the worker";
  // Six winners come from the full tile and one from the last. The missing cohort adds none and
  // does not stop the pass.
  EXPECT_EQ(replies.got[1].winners.size(), 7u);
  // Ids are not used twice, so a late message about the dropped id 2 cannot hit another list.
  EXPECT_EQ(worker->mirror(kept.symbols, buildOf(kept.symbols)), 258) << "a list whose id left gets a new one";
}

TEST_F(LabelWorker, AfterAnInstallationListsAreMirroredAfreshAndOldAnswersNeverArrive) {
  startInstalled();
  const Tile a = tileOf(theme, 2, 1);
  const int before = worker->mirror(a.symbols, buildOf(a.symbols));
  Replies old, fresh;
  worker->place(passOver(1, {{before, &a}}), old.action());
  // The event loop has not run since the pass was sent, so its answer cannot have been delivered
  // yet.
  worker->install(*theme, nullptr);  // before the answer can have arrived
  EXPECT_EQ(worker->generation(), 2);
  // The installation discards the waiting actions at once and does not wait for their answers.
  EXPECT_EQ(worker->pendingActions(), 0u);
  int built = 0;
  const int after = worker->mirror(a.symbols, [&] {
    ++built;
    return mirrorOf(*a.symbols, eightPixelMeasure);
  });
  EXPECT_NE(after, before);
  EXPECT_EQ(built, 1) << "a full mirror again";
  // The old id is named on purpose beside the new one, to see what the worker still knows of it.
  worker->place(passOver(2, {{after, &a}, {before, &a}}), fresh.action());
  ASSERT_TRUE(processEventsUntil([&] { return !fresh.got.empty(); }));
  // The old pass was sent first, so its answer would have come before the fresh one if it were
  // delivered at all.
  EXPECT_TRUE(old.got.empty());
  EXPECT_EQ(fresh.got[0].id, 2);
  EXPECT_EQ(fresh.got[0].missingCohorts, 1) << "the installation forgot the old mirror";
  EXPECT_EQ(fresh.got[0].winners, (std::vector<std::int32_t>{1, 2}));
  std::lock_guard lock(probe->mutex);
  EXPECT_EQ(probe->installs, 2);
}

TEST_F(LabelWorker, ThePainterAdoptsOnlyTheAnswerOfItsPassInFlight) {
  startInstalled();
  // Tile a takes orders 0 to 2 and the ghost tile would start at 3, which is why copyAt(3) is
  // asked for below.
  const Tile a = tileOf(theme, 3, 10), ghost = tileOf(theme, 2, 40);
  auto transform = std::make_shared<const TileTransform>(QPointF(5, 6), 2, 0);
  std::vector<TileLabelInput> tiles{{false, a.ids, 0, false, a.symbols, transform},
                                    {true, ghost.ids, 3, false, ghost.symbols, transform}};
  WorkerPassTracker tracker;
  const auto mirrorOfList = [](const std::vector<SymbolInstance>& s) { return mirrorOf(s, eightPixelMeasure); };
  const SymbolInstance* drawnBefore = &(*a.symbols)[2];
  // Stands for the last frame, in which id 12 alone was drawn, and from the third candidate.
  const auto drawnLast = [&](std::int32_t id) { return id == 12 ? drawnBefore : nullptr; };

  // This pass has 10 as an incumbent and the next has none. The winners therefore tell which
  // answer was adopted: 11 and 12, or all three.
  const int first = tracker.request(*worker, tiles, {800, 600}, 1000, 14, drawnLast, {10}, mirrorOfList);
  EXPECT_TRUE(tracker.dropPendingPass());
  EXPECT_FALSE(tracker.dropPendingPass()) << "nothing left to drop";
  const int second = tracker.request(*worker, tiles, {800, 600}, 2000, 14, drawnLast, {}, mirrorOfList);
  EXPECT_NE(first, second);
  // The age counts from the second request, made at 2000. At exactly kStaleMicros the pass is
  // still good, and one microsecond later it is stale.
  EXPECT_FALSE(tracker.isStale(2000 + WorkerPassTracker::kStaleMicros));
  EXPECT_TRUE(tracker.isStale(2001 + WorkerPassTracker::kStaleMicros));
  EXPECT_EQ(tracker.copyAt(1), &(*a.symbols)[1]);
  EXPECT_EQ(tracker.copyAt(3), nullptr) << "the ghost tile is not part of the pass";

  // Answers come in order: once the second waits, the first came and went.
  ASSERT_TRUE(processEventsUntil([&] { return tracker.replyWaiting(); }));
  auto adopted = tracker.adopt();
  ASSERT_TRUE(adopted);
  EXPECT_FALSE(tracker.inFlight());
  EXPECT_EQ(adopted->winners, (std::vector<std::int32_t>{10, 11, 12}));
  EXPECT_EQ(adopted->sittings.at(10), (AdoptedSitting{u"top", false, false}));
  // Id 11 is odd, so it has no anchor, and it is the unmeasured label of its tile, so its text is
  // dropped.
  EXPECT_EQ(adopted->sittings.at(11), (AdoptedSitting{std::nullopt, true, false}));
  EXPECT_EQ(adopted->drawnFrom.at(12), &(*a.symbols)[2]) << "drawn from the very candidate placed";
  {
    std::lock_guard lock(probe->mutex);
    // The dropped pass still ran on the worker. Dropping it just keeps its answer from being
    // adopted.
    ASSERT_EQ(probe->passes, 2);
    EXPECT_EQ(probe->ids[1], (std::vector<std::int32_t>{10, 11, 12})) << "ghost-only tiles are not sent";
  }
  EXPECT_FALSE(tracker.adopt()) << "consumed";

  // A pass dropped before its answer came: the answer is not adopted.
  tracker.request(*worker, tiles, {800, 600}, 3000, 14, drawnLast, {}, mirrorOfList);
  tracker.dropPendingPass();
  // With all three ids as incumbents the fake placer returns no winners, whereas the dropped pass
  // would have brought three.
  tracker.request(*worker, tiles, {800, 600}, 3000, 14, drawnLast, {10, 11, 12}, mirrorOfList);
  ASSERT_TRUE(processEventsUntil([&] { return tracker.replyWaiting(); }));
  adopted = tracker.adopt();
  ASSERT_TRUE(adopted);
  EXPECT_TRUE(adopted->winners.empty()) << "the answer of the later pass, with its incumbents";
}

TEST_F(LabelWorker, AStartThatFailsLeavesTheWorkerFailedAndSendsNothing) {
  RefusingStarter refusing;
  start(refusing);
  EXPECT_TRUE(worker->failed());
  EXPECT_FALSE(worker->usable());
  worker->install(*theme, nullptr);
  const Tile a = tileOf(theme, 1, 1);
  // Installing, mirroring and placing must all be harmless on a failed worker, since a caller may
  // learn of the failure later.
  worker->mirror(a.symbols, buildOf(a.symbols));
  Replies replies;
  worker->place(passOver(1, {{1, &a}}), replies.action());
  // No action is kept for a pass that cannot be answered.
  EXPECT_EQ(worker->pendingActions(), 0u);
  // The failure is reported through the event loop and not from inside the start.
  ASSERT_TRUE(processEventsUntil([&] { return failures == 1; }));
  // One more round of events would bring out a second report of the same failure.
  QCoreApplication::processEvents();
  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(replies.got.empty());
  std::lock_guard lock(probe->mutex);
  EXPECT_EQ(probe->installs, 0) << "nothing ran inline on the UI thread";
}

TEST_F(LabelWorker, UnderChurnOnlyAnswersOfTheCurrentGenerationReachTheirActions) {
  startInstalled();
  std::vector<Tile> tiles;
  std::map<int, int> placedUnder;  // pass id -> generation
  int answered = 0, stale = 0;
  for (int pass = 1; pass <= 120; ++pass) {
    // Installs before passes 15, 30 and so on up to 120, eight times in all, while answers to
    // earlier passes may still be under way.
    if (pass % 15 == 0) worker->install(*theme, nullptr);
    tiles.push_back(tileOf(theme, 1 + pass % 4, 100 * pass));
    // The reference is good for this round alone, because the next push_back may move the tiles.
    // The request copies the ids and the build copies the list pointer, so neither depends on it
    // later.
    const Tile& tile = tiles.back();
    const int mirror = worker->mirror(tile.symbols, buildOf(tile.symbols));
    // Noted before the pass is sent, so the action finds its entry whenever it runs.
    placedUnder[pass] = worker->generation();
    worker->place(passOver(pass, {{mirror, &tile}}), [&, pass](const LabelPassReply& reply) {
      ++answered;
      if (reply.id != pass || placedUnder[pass] != worker->generation() || reply.missingCohorts != 0) ++stale;
    });
    // Events run after every seventh pass, so some answers arrive between installations while
    // others are overtaken by one.
    if (pass % 7 == 0) QCoreApplication::processEvents();
  }
  ASSERT_TRUE(processEventsUntil([&] {
    std::lock_guard lock(probe->mutex);
    return probe->passes == 120;
  }));
  // The last pass's answer is the last one delivered.
  ASSERT_TRUE(processEventsUntil([&] { return worker->pendingActions() == 0; }));
  // Without any answer the check for stale ones would pass without having tested anything.
  EXPECT_GT(answered, 0);
  EXPECT_EQ(stale, 0);
}

// A worker on a kept thread, installed, one tile mirrored, with `passes`
// passes sent and the first one held in the placer.
struct HeldPass {
  // Declared before the worker, so it still exists when the worker is destroyed. It keeps the
  // started threads within the tests' reach, in order of their start.
  KeepingStarter keeping;
  std::shared_ptr<PlacerProbe> probe = std::make_shared<PlacerProbe>();
  int failures = 0;
  std::shared_ptr<const Theme> theme = workerTheme();
  Tile tile = tileOf(theme, 2, 1);
  std::unique_ptr<LabelPlacementWorker> worker;
  int mirror = 0;
  Replies replies;

  explicit HeldPass(int passes) {
    workerTestApp();
    worker = createLabelWorker(fakePlacers(probe), [this] { ++failures; }, keeping);
    worker->install(*theme, nullptr);
    mirror = worker->mirror(tile.symbols, buildOf(tile.symbols));
    // The gate is closed before the first pass is sent. Closed later, it could miss a pass that
    // had already gone through the placer.
    probe->hold = true;
    for (int i = 1; i <= passes; ++i) worker->place(passOver(i, {{mirror, &tile}}), replies.action());
  }
  bool held() {
    // A pass is counted on entry, so 1 means that the first is inside the placer. The held thread
    // cannot take up the second, so the count stays at 1.
    return probe->waitFor([](PlacerProbe& p) { return p.passes == 1; });
  }
};

TEST_F(LabelWorker, AThreadThatEndsWithPassesPendingFailsTheWorkerAndAnswersNothing) {
  HeldPass run(2);
  ASSERT_TRUE(run.held());
  ASSERT_EQ(run.keeping.threads.size(), 1u);
  // The kill comes while the first pass is held and the second is still waiting. The gate opens
  // after it, so that the placer can return and the thread can end.
  run.keeping.threads[0]->kill();
  run.probe->release();
  ASSERT_TRUE(processEventsUntil([&] { return run.worker->failed(); }));
  ASSERT_TRUE(processEventsUntil([&] { return run.failures == 1; }));
  EXPECT_TRUE(run.replies.got.empty());
  // The failure discards the actions of both passes, the one in the placer as well as the one that
  // was waiting.
  EXPECT_EQ(run.worker->pendingActions(), 0u);
  run.worker->place(passOver(3, {{run.mirror, &run.tile}}), run.replies.action());
  EXPECT_EQ(run.worker->pendingActions(), 0u) << "a failed worker takes no more passes";
}

TEST_F(LabelWorker, APlacerThatThrowsLosesThatPassOnlyAndAMalformedMirrorIsRefused) {
  startInstalled();
  const Tile a = tileOf(theme, 2, 1), b = tileOf(theme, 2, 5);
  const int good = worker->mirror(a.symbols, buildOf(a.symbols));
  const int bad = worker->mirror(b.symbols, [&] {
    LabelMirror m = mirrorOf(*b.symbols, eightPixelMeasure);
    // Entry 3 is the first candidate's feature index. The tile has two labels, so 99 is out of
    // range and the mirror is refused on the worker.
    m.ints[3] = 99;  // a feature that is not there
    return m;
  });
  probe->throwNext = true;
  Replies replies;
  worker->place(passOver(1, {{good, &a}}), replies.action());
  // Names both mirrors, so one answer shows that the worker outlived the throw and that the
  // refused mirror counts as a missing cohort.
  worker->place(passOver(2, {{good, &a}, {bad, &b}}), replies.action());
  ASSERT_TRUE(processEventsUntil([&] { return !replies.got.empty(); }));
  EXPECT_EQ(replies.got[0].id, 2) << "the pass the placer failed on has no answer";
  EXPECT_EQ(replies.got[0].missingCohorts, 1) << "the refused mirror is not there";
  EXPECT_EQ(replies.got[0].winners, (std::vector<std::int32_t>{1, 2}));
  EXPECT_FALSE(worker->failed());
  // Actions leave when their answer arrives or on an installation. The failed pass gets no answer,
  // so its action remains after the second one is gone.
  EXPECT_EQ(worker->pendingActions(), 1u) << "the lost pass's action waits for the next installation";
}

TEST_F(LabelWorker, DisposingNeverWaitsForAPassAndDeliversNothingAfterwards) {
  HeldPass run(1);
  ASSERT_TRUE(run.held());
  // A QPointer turns null when its object is deleted, so the end of the thread can be seen without
  // touching a deleted object.
  QPointer<QThread> thread(run.keeping.threads.at(0));
  // The gate is opened by this same thread further down, so a dispose that waited for the pass
  // would block here for good.
  run.worker->dispose();  // returns while the placer still holds the pass
  // A second call must change nothing.
  run.worker->dispose();
  EXPECT_TRUE(run.worker->disposed());
  EXPECT_FALSE(run.worker->usable());
  run.probe->release();
  // The thread ends after its pass and is deleted by the event loop; its
  // answer, had it been delivered, would have come before.
  ASSERT_TRUE(processEventsUntil([&] { return thread.isNull(); }));
  EXPECT_TRUE(run.replies.got.empty());
  EXPECT_EQ(run.failures, 0) << "a dispose is no failure";

  // Disposed while the thread is still starting.
  auto starting = createLabelWorker(fakePlacers(run.probe), [&] { ++run.failures; }, run.keeping);
  // The new worker uses the same starter, so its thread is the second in the list.
  QPointer<QThread> second(run.keeping.threads.at(1));
  starting->install(*run.theme, nullptr);
  // Destroying the worker has to do the same as dispose(): the thread ends, with the installation
  // still waiting, and no failure is reported.
  starting.reset();
  ASSERT_TRUE(processEventsUntil([&] { return second.isNull(); }));
  EXPECT_EQ(run.failures, 0);
}

// The worker's own side without a thread: cohorts become candidates through
// their tile transforms, and a pass of an older generation is answered empty.
TEST(LabelWorkerState, BuildsTheCandidatesOfEachCohortAndAnswersOldGenerationsEmpty) {
  std::vector<QPointF> positions;
  std::vector<int> orders;
  struct Recording final : WorkerPlacer {
    std::vector<QPointF>* positions;
    std::vector<int>* orders;
    std::vector<WorkerWinner> place(const WorkerPassInput& pass) override {
      for (const PlacedSymbol& c : pass.candidates) {
        positions->push_back(c.position);
        orders->push_back(c.order);
        // The angle on screen is the label's own angle plus the rotation of its tile.
        EXPECT_EQ(c.angle, c.instance->angle + c.transform->rotation());
        // The cohorts below set the retained flag, and it must reach each of their candidates.
        EXPECT_TRUE(c.retained);
      }
      return {};
    }
  };
  LabelWorkerState state([&](std::shared_ptr<Theme>, std::shared_ptr<const SpriteAtlas>) {
    auto placer = std::make_unique<Recording>();
    placer->positions = &positions;
    placer->orders = &orders;
    return placer;
  });
  const auto theme = workerTheme();
  // Installations give no answer. This one sets the current generation to 3, which the passes
  // below are compared with.
  EXPECT_FALSE(state.handle(worker_message::Install{3, theme->clone(), nullptr}));
  // The shared list is const, so a copy is made that can be changed.
  auto symbols = *tileOf(theme, 3, 1).symbols;
  symbols[1].layerIndex = 0;  // not a symbol layer: skipped
  state.handle(worker_message::Mirror{1, std::make_shared<const LabelMirror>(mirrorOf(symbols, eightPixelMeasure))});
  EXPECT_EQ(state.mirrorCount(), 1u);

  LabelPassRequest request;
  request.id = 9;
  // Just the first cohort is usable: its three ids match the three entries of mirror 1. The second
  // has two ids for the same mirror, and the third names mirror 2, which was never sent.
  request.cohorts = {{{1, 2, 3}, 1, 40, 100, 50, true, 0, 2},
                     {{4, 5}, 1, 60, 0, 0, true, 0, 1},  // another length than its mirror
                     {{6, 7, 8}, 2, 70, 0, 0, true, 0, 1}};  // never mirrored
  auto answer = state.handle(worker_message::Pass{3, request});
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->generation, 3);
  EXPECT_EQ(answer->reply.id, 9);
  EXPECT_EQ(answer->reply.missingCohorts, 2);
  // The anchors (0, 20) and (20, 20) at scale 2 from the origin (100, 50) give (100, 90) and (140,
  // 90). The middle label is skipped.
  EXPECT_EQ(positions, (std::vector<QPointF>{{100, 90}, {140, 90}})) << "origin + anchor * scale";
  // The skipped label keeps its number: 41 is left out and not handed on, so orders still match
  // the sender's list.
  EXPECT_EQ(orders, (std::vector<int>{40, 42}));

  positions.clear();
  answer = state.handle(worker_message::Pass{2, request});
  ASSERT_TRUE(answer);
  // The answer carries the generation of the pass and not the current 3, so it can be recognised
  // as an old one.
  EXPECT_EQ(answer->generation, 2);
  EXPECT_EQ(answer->reply.missingCohorts, 0) << "no cohort is looked at";
  EXPECT_TRUE(answer->reply.winners.empty());
  EXPECT_TRUE(positions.empty());

  state.handle(worker_message::Drop{1});
  EXPECT_EQ(state.mirrorCount(), 0u);
  // Asks for mirror 2 as entry 0 of mirror 1, which has just been dropped. There is nothing to
  // copy from, so no mirror is added.
  state.handle(worker_message::Subset{2, 1, {0}});
  EXPECT_EQ(state.mirrorCount(), 0u) << "the subset of a dropped mirror is ignored";
}

}  // namespace
}  // namespace tilevane::labels
