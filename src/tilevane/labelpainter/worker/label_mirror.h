#pragma once
// The flat copy of one tile's label candidates that crosses to the label
// worker, and its rebuilding there. Per-candidate numbers travel in two
// arrays; a line part shared by several candidates and a feature shared by
// several travel once each. The worker cannot lay text out, so the mirror
// also carries each text's size as the UI thread measured it and, for a
// curve-safe line label, its clusters; a text the UI thread had not laid out
// travels with the size -1 and has no drawable text on the worker.
//
//   // UI thread, from the painter's text cache:
//   LabelMirror mirror = mirrorOf(*symbols, [&](const SymbolInstance& s, bool withClusters) { ... });
//   // worker thread, with its own theme:
//   std::vector<WorkerSymbol> adopted = adoptMirror(mirror, *theme);  // throws LabelMirrorError
//
// Feature properties and ids are immutable values with atomic counts; the
// mirror holds them rather than copying their contents.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QSizeF>

#include "tilevane/label/drawable_label.h"
#include "tilevane/label/symbol_instance.h"
#include "tilevane/labelpainter/paragraph_text.h"  // TextCluster, a plain struct
#include "tilevane/style/expr_value.h"
#include "tilevane/style/theme.h"

namespace tilevane::labels {

struct LabelMirror {
  static constexpr std::size_t kInts = 9;
  static constexpr std::size_t kDoubles = 7;

  // Per candidate: layer index, along a line (1/0), path index or -1,
  // feature-table index, feature index, anchor index, source tile z, x, y.
  std::vector<std::int32_t> ints;
  // Per candidate: anchor x, anchor y, angle, path distance, sort key,
  // measured width, measured height (both -1 when not measured).
  std::vector<double> doubles;
  std::vector<std::u16string> texts;
  std::vector<std::optional<std::u16string>> icons;
  // Per candidate: (centre x, width) of each cluster of a measured
  // curve-safe line text, else none.
  std::vector<std::optional<std::vector<float>>> clusters;
  // Distinct line parts: x, y pairs, and the distance at each vertex.
  std::vector<std::vector<float>> pathPoints;
  std::vector<std::vector<float>> pathDistances;
  // Distinct features: properties, geometry type and id, same indexing.
  std::vector<ExprValue> featureProperties;
  std::vector<std::u16string> featureTypes;
  std::vector<ExprValue> featureIds;

  std::size_t size() const { return texts.size(); }
};

// What the painter knows of a candidate's laid-out text (at 16 pixels per
// em) without laying it out.
struct TextMeasurement {
  QSizeF size;
  std::vector<TextCluster> clusters;
};

// None when the text is not in the painter's cache. Clusters are wanted only
// for curve-safe line labels with a path.
using MirrorMeasure =
    std::function<std::optional<TextMeasurement>(const SymbolInstance& symbol, bool withClusters)>;

// The worker's stand-in for laid-out text: the size the UI thread measured
// and the clusters' positions and widths, without their text. One line as
// far as placement is concerned.
class MeasuredText final : public TextShape {
 public:
  MeasuredText(QSizeF size, std::vector<TextCluster> clusters) : size_(size), clusters_(std::move(clusters)) {}
  double width() const override { return size_.width(); }
  double height() const override { return size_.height(); }
  int lineCount() const override { return 1; }
  const std::vector<TextCluster>& clusters() const override { return clusters_; }
  QSizeF size() const { return size_; }

 private:
  QSizeF size_;
  std::vector<TextCluster> clusters_;
};

// A candidate rebuilt on the worker with its measured text (null when it
// has none there). `instance` is null where the installed theme has no
// symbol layer at the mirrored index: every pass skips that entry.
struct WorkerSymbol {
  std::shared_ptr<const SymbolInstance> instance;
  std::shared_ptr<const MeasuredText> measured;
};

class LabelMirrorError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// UI thread. An empty measure (or one giving none) mirrors every text
// unmeasured.
LabelMirror mirrorOf(const std::vector<SymbolInstance>& symbols, const MirrorMeasure& measure);

// Why a received mirror cannot be adopted (array lengths, indexes out of
// range, a line part that is not one); none when it is sound.
std::optional<std::string> mirrorFault(const LabelMirror& mirror);

// Worker thread: one entry per mirrored candidate, in order. Throws
// LabelMirrorError, naming the fault, for a malformed mirror.
std::vector<WorkerSymbol> adoptMirror(const LabelMirror& mirror, const Theme& theme);

}  // namespace tilevane::labels
