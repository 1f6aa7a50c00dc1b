#pragma once

#include <optional>

#include <QSize>
#include <QString>

#include "core/channels/codec/binary_messenger.h"

namespace orvanta {

// What the program may choose for a run; a real launch leaves all of it unset.
struct RunOptions {
  // The key-value store file; unset: the user's store.
  QString storePath;
  // The window's first size; unset: 1280 x 720.
  std::optional<QSize> windowSize;
  // The backend's address in place of the build's (previews against a local
  // fixture server); empty: the build's.
  QString backendUrl;
  // A local fixture map server's description (see map_preview.h); unset: the
  // built-in map endpoints.
  QString mapFixturePath;
};

// Entry point of the application library. The engine (the host program) has
// created the application object, an EngineApplication, and hands over the
// messenger of the channels it serves. Starts the application and runs the
// event loop; returns the exit code (1 when start-up failed).
int runApplication(channels::BinaryMessenger& messenger, const RunOptions& options = {});

}  // namespace orvanta
