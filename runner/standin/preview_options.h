#pragma once

#include <memory>
#include <optional>

#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace orvanta::runner {

// Options of the Linux program for looking at the application in a given
// language, theme and size without touching the user's settings:
//   --language fa|ar|en     --theme light|dark|system     --size 599x800
//   --open /settings        --open-drawer                 --screenshot out.png
//   --backend http://127.0.0.1:8123   (a local fixture backend)
//   --map-fixture fixture.json  (a local fixture map server, see map_preview.h)
//   --pan-map 1800          (benchmarks: once the page's map has its tiles,
//                            zooms in and pans it that many frames, waits for
//                            the new tiles, prints the process's memory and
//                            quits; 0 only waits and prints, also on a page
//                            without a map)
//   --label-boxes           (outlines the map labels' placed boxes over the
//                            vector map, until the map draws its labels)
//   --show-contact          (opens the contact form over the home page)
//   --inbox-sample new|seen (a few notices in the inbox; new ones open the
//                            notice dialog over the page)
//   --now 2025-03-21T05:30:00Z  (the clock starts at that instant)
//   --open-popup monthDialog    (opens a popup of the page by its name)
//   --test-adhan            (the player sounds a test adhan: the adhan screen shows)
//   --occasions month|search:TEXT|details:2025-03-21|reminder:2025-03-21
//                           (the occasions screen over the home page: as it
//                            opens, searching TEXT, or with the details sheet
//                            of the day's first occasion, or its alert dialog)
// With --language, --theme, --backend or --inbox-sample the run uses a
// temporary key-value store that holds only those; the user's store is
// neither read nor written.
struct PreviewOptions {
  QString language;
  QString theme;
  std::optional<QSize> windowSize;
  QString location;
  bool openDrawer = false;
  bool showContact = false;
  // "", "new" or "seen".
  QString inboxSample;
  QString screenshotPath;
  // A backend on this machine in place of the build's (empty: the build's).
  QString backend;
  QString mapFixturePath;
  // Frames to pan the page's map before printing the memory; -1: none.
  int panMapFrames = -1;
  // Outlines the placed label boxes over the vector map.
  bool labelBoxes = false;
  // The instant the clock starts at; empty: the system clock.
  QString now;
  QString popup;
  bool testAdhan = false;
  QString occasions;
  QString error;  // a bad option; the program says so and exits

  static PreviewOptions parse(const QStringList& arguments);
  bool usesTemporaryStore() const {
    return !language.isEmpty() || !theme.isEmpty() || !backend.isEmpty() || !inboxSample.isEmpty();
  }
};

// Writes the preview settings into a fresh store inside `dir`; answers the
// store's path, or an empty text when it could not be written.
QString writePreviewStore(const PreviewOptions& options, const QTemporaryDir& dir);

}  // namespace orvanta::runner
