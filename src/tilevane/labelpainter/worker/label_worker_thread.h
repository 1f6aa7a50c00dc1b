#pragma once
// The label worker's own side: what the "tilevane labels" thread keeps (the
// installed theme and generation, the placer, the mirrors it rebuilt) and
// how it handles each message, one at a time in arrival order. Touched by
// that thread only.
//
//   LabelWorkerState state(makePlacer);
//   for (each message) if (auto answer = state.handle(message)) sendBack(answer);
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "tilevane/labelpainter/worker/label_worker_protocol.h"

namespace tilevane::labels {

class LabelWorkerState {
 public:
  explicit LabelWorkerState(WorkerPlacerFactory makePlacer);

  // The answer to a pass (also to a pass of an older generation, answered
  // empty); none for every other message. A message the worker cannot use
  // (a malformed mirror) is refused: it is not stored and the fault is kept
  // in lastFault(). Exceptions of the placer propagate: that pass gets no
  // answer.
  std::shared_ptr<const LabelWorkerAnswer> handle(const LabelWorkerMessage& message);

  int generation() const { return generation_; }
  bool installed() const { return theme_ != nullptr; }
  std::size_t mirrorCount() const { return mirrors_.size(); }
  const std::string& lastFault() const { return lastFault_; }

 private:
  void install(const worker_message::Install& message);
  void storeMirror(const worker_message::Mirror& message);
  void storeSubset(const worker_message::Subset& message);
  LabelPassReply pass(const LabelPassRequest& request, bool current);

  WorkerPlacerFactory makePlacer_;
  std::shared_ptr<Theme> theme_;
  std::shared_ptr<const SpriteAtlas> icons_;
  int generation_ = 0;
  std::unique_ptr<WorkerPlacer> placer_;
  std::unordered_map<int, std::vector<WorkerSymbol>> mirrors_;
  std::string lastFault_;
};

}  // namespace tilevane::labels
