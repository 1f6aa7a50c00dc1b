/*
 * Checks how the preview program's command line becomes PreviewOptions and which settings reach
 * its temporary store. Every test goes through the local parse helper, and a problem shows up as a
 * non-empty error text in the result instead of an exception. Options that would affect stored
 * data switch the run to a temporary store, which writePreviewStore fills inside a folder owned by
 * the caller. Two tests load that file again through KeyValueStore to see what the program would
 * find.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/storage/key_value_store.h"
#include "runner/standin/preview_options.h"

namespace orvanta::runner {
namespace {

// Puts a program name first, as in argv, so that the tests list only the options themselves.
PreviewOptions parse(QStringList arguments) {
  arguments.prepend(QStringLiteral("Orvanta"));
  return PreviewOptions::parse(arguments);
}

TEST(PreviewOptions, ReadsEveryOption) {
  const auto options = parse({"--language", "ar", "--theme", "dark", "--size", "599x760", "--open", "/settings",
                              "--open-drawer", "--screenshot", "/tmp/x.png", "--quit-after-first-frame"});
  EXPECT_TRUE(options.error.isEmpty()) << options.error.toStdString();
  EXPECT_EQ(options.language, "ar");
  EXPECT_EQ(options.theme, "dark");
  EXPECT_EQ(options.windowSize, QSize(599, 760));
  EXPECT_EQ(options.location, "/settings");
  EXPECT_TRUE(options.openDrawer);
  EXPECT_EQ(options.screenshotPath, "/tmp/x.png");
  EXPECT_TRUE(options.usesTemporaryStore());
}

TEST(PreviewOptions, AFixedClockAndAPopupToOpen) {
  const auto options = parse({"--now", "2025-03-23T06:30:00Z", "--open-popup", "monthDialog"});
  EXPECT_TRUE(options.error.isEmpty()) << options.error.toStdString();
  EXPECT_EQ(options.now, "2025-03-23T06:30:00Z");
  EXPECT_EQ(options.popup, "monthDialog");
  // A value that is not a timestamp and a missing value are both errors; the clock does not
  // quietly fall back to the real time.
  EXPECT_FALSE(parse({"--now", "tomorrow"}).error.isEmpty());
  EXPECT_FALSE(parse({"--now"}).error.isEmpty());
}

TEST(PreviewOptions, AnInboxSampleGoesIntoTheTemporaryStore) {
  const auto options = parse({"--inbox-sample", "seen", "--show-contact"});
  ASSERT_TRUE(options.error.isEmpty()) << options.error.toStdString();
  EXPECT_TRUE(options.showContact);
  EXPECT_TRUE(options.usesTemporaryStore());
  // The folder deletes itself with its contents when it goes out of scope, so it has to outlive
  // the store loaded from it.
  QTemporaryDir dir;
  const QString path = writePreviewStore(options, dir);
  ASSERT_FALSE(path.isEmpty());
  auto store = KeyValueStore::load(path);
  EXPECT_TRUE(store->getString("inbox.protected.cache").has_value());
  // The "seen" sample also marks its messages as read on this device, under the two ids listed
  // here.
  EXPECT_EQ(store->getStringList("inbox.protected.localSeen"), (std::vector<std::string>{"preview-1", "preview-2"}));
}

TEST(PreviewOptions, PanningTheMapForAMemoryFigure) {
  // -1 means that no panning was asked for, which keeps it apart from an explicit 0, a valid
  // number of frames.
  EXPECT_EQ(parse({}).panMapFrames, -1);
  const auto options = parse({"--open", "/iran-map", "--pan-map", "600"});
  EXPECT_TRUE(options.error.isEmpty()) << options.error.toStdString();
  EXPECT_EQ(options.panMapFrames, 600);
  EXPECT_EQ(parse({"--pan-map", "0"}).panMapFrames, 0);
  EXPECT_FALSE(parse({}).labelBoxes);
  EXPECT_TRUE(parse({"--open", "/iran-map", "--label-boxes"}).labelBoxes);
}

TEST(PreviewOptions, ALocalBackendRunsOnATemporaryStore) {
  const auto options = parse({"--backend", "http://127.0.0.1:8123"});
  EXPECT_TRUE(options.error.isEmpty()) << options.error.toStdString();
  EXPECT_EQ(options.backend, "http://127.0.0.1:8123");
  EXPECT_TRUE(options.usesTemporaryStore());
}

TEST(PreviewOptions, APlainStartUsesTheUsersStore) {
  const auto options = parse({"--quit-after-first-frame"});
  EXPECT_TRUE(options.error.isEmpty());
  // Quitting after the first frame chooses no setting, so it does not by itself call for a
  // temporary store.
  EXPECT_FALSE(options.usesTemporaryStore());
  EXPECT_FALSE(options.windowSize.has_value());
}

TEST(PreviewOptions, RejectsBadValues) {
  // Each entry is one command line with a single fault. A size needs both numbers, so "599" and
  // "x760" fail; the backend refuses an https address and a host other than this machine.
  const QStringList bad[] = {{"--language", "de"},
                             {"--theme", "blue"},
                             {"--size", "599"},
                             {"--size", "x760"},
                             {"--language"},
                             {"--screenshot"},
                             {"--backend", "https://backend.example"},
                             {"--backend", "http://10.0.0.1:80"},
                             {"--backend"},
                             {"--inbox-sample"},
                             {"--inbox-sample", "all"},
                             {"--pan-map", "-3"},
                             {"--pan-map", "many"},
                             {"--pan-map"}};
  for (const QStringList& arguments : bad) {
    EXPECT_FALSE(parse(arguments).error.isEmpty()) << arguments.join(' ').toStdString();
  }
}

TEST(PreviewOptions, TheTemporaryStoreHoldsOnlyTheChosenSettings) {
  QTemporaryDir dir;
  const QString path = writePreviewStore(parse({"--language", "en", "--theme", "light"}), dir);
  ASSERT_FALSE(path.isEmpty());
  EXPECT_TRUE(path.startsWith(dir.path()));
  auto store = KeyValueStore::load(path);
  EXPECT_EQ(store->getString("settings.language"), "en");
  EXPECT_EQ(store->getString("settings.theme"), "light");
  // A setting that was not given leaves no key behind, so the program applies its own default for
  // it.
  EXPECT_FALSE(store->containsKey("settings.palette"));
}

}  // namespace
}  // namespace orvanta::runner
