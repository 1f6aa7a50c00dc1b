#pragma once
// What the UI thread and the label worker tell each other, and the seam
// through which the label painter places labels on the worker.
//
// UI -> worker, in the order sent: an installation (a generation, the
// worker's own copy of the theme and the icon table), mirrors of tiles'
// candidate lists, subsets of mirrored lists (indices only), drops of
// mirrors, and placement passes. Worker -> UI: one answer per pass, with the
// generation the pass was requested under.
//
// A pass carries per tile only its label ids, its mirror id and its screen
// transform, plus the viewport and the labels the UI painter placed last; the
// answer carries the winners in placement order with the decisions the
// worker remembered for them.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include <QSizeF>

#include "tilevane/label/placed_symbol.h"
#include "tilevane/labelpainter/worker/label_mirror.h"
#include "tilevane/style/sprite_atlas.h"
#include "tilevane/style/theme.h"

namespace tilevane::labels {

// One tile of a pass.
struct LabelCohort {
  std::vector<std::int32_t> ids;
  int mirror = 0;
  int order = 0;  // the frame order of the tile's first candidate
  double originX = 0;
  double originY = 0;
  bool retained = false;
  double rotation = 0;
  double scale = 1;
};

struct LabelPassRequest {
  std::vector<LabelCohort> cohorts;
  // Frame orders whose candidate is the very one the UI painter drew its
  // label from in the previous frame.
  std::vector<std::int32_t> drawnCopies;
  double height = 0;
  int id = 0;
  // The labels the UI painter placed last.
  std::vector<std::int32_t> incumbents;
  double styleZoom = 0;
  double width = 0;
};

// Entry i of each list belongs to winner i, in placement order.
struct LabelPassReply {
  std::vector<std::optional<std::u16string>> anchors;
  std::vector<std::int32_t> copies;  // frame orders of the candidates placed
  std::vector<std::uint8_t> iconDropped;
  int id = 0;
  std::int64_t micros = 0;
  int missingCohorts = 0;  // tiles left out: mirror absent or of another length
  std::vector<std::uint8_t> textDropped;
  std::vector<std::int32_t> winners;

  // Every list one entry per winner.
  bool wellFormed() const {
    const auto n = winners.size();
    return anchors.size() == n && copies.size() == n && iconDropped.size() == n && textDropped.size() == n;
  }
};

namespace worker_message {
struct Install {
  int generation = 0;
  // The worker's own copy (Theme::clone()): its holders and zoom caches are
  // touched by the worker thread only.
  std::shared_ptr<Theme> theme;
  // The sprite sheet's icons without its image; null without a sheet.
  std::shared_ptr<const SpriteAtlas> icons;
};
struct Mirror {
  int id = 0;
  std::shared_ptr<const LabelMirror> mirror;
};
struct Subset {
  int id = 0;
  int source = 0;
  std::vector<std::int32_t> indices;
};
struct Drop {
  int id = 0;
};
struct Pass {
  int generation = 0;
  LabelPassRequest request;
};
}  // namespace worker_message

using LabelWorkerMessage = std::variant<worker_message::Install, worker_message::Mirror, worker_message::Subset,
                                        worker_message::Drop, worker_message::Pass>;

struct LabelWorkerAnswer {
  int generation = 0;
  LabelPassReply reply;
};

// ---- The placement seam -------------------------------------------------

// Looks up the text the UI thread measured for a candidate of the pass;
// null when the candidate has no drawable text on the worker.
class MeasuredTexts {
 public:
  const MeasuredText* find(const SymbolInstance* instance) const {
    auto it = texts_.find(instance);
    return it == texts_.end() ? nullptr : it->second;
  }
  void add(const SymbolInstance* instance, const MeasuredText* text) { texts_.emplace(instance, text); }
  std::size_t size() const { return texts_.size(); }

 private:
  std::unordered_map<const SymbolInstance*, const MeasuredText*> texts_;
};

// One pass as the worker's placer gets it.
struct WorkerPassInput {
  // In frame order; every candidate placeable (no ghosts).
  const std::vector<PlacedSymbol>& candidates;
  const std::vector<std::int32_t>& drawnCopies;
  const std::vector<std::int32_t>& incumbents;
  QSizeF size;
  double styleZoom = 0;
  const MeasuredTexts& measured;
};

// A placed label with what the placer's memory holds for it.
struct WorkerWinner {
  std::int32_t id = 0;
  std::int32_t order = 0;
  std::optional<std::u16string> anchor;
  bool textDropped = false;
  bool iconDropped = false;
  friend bool operator==(const WorkerWinner&, const WorkerWinner&) = default;
};

// The label painter's placement, living on the worker thread. It is made
// there, once per installation, and touched by that thread only.
class WorkerPlacer {
 public:
  virtual ~WorkerPlacer() = default;
  // One placement pass: the winners in placement order.
  virtual std::vector<WorkerWinner> place(const WorkerPassInput& pass) = 0;
};

// Called on the worker thread with the installed theme (the worker's own
// copy) and icon table (null without a sprite sheet). It must not touch UI
// thread state: capture nothing but immutable values.
using WorkerPlacerFactory =
    std::function<std::unique_ptr<WorkerPlacer>(std::shared_ptr<Theme> theme, std::shared_ptr<const SpriteAtlas> icons)>;

}  // namespace tilevane::labels
