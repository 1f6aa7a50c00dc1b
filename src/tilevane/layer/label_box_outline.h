#pragma once
// The preview of label placement over the map: once switched on for the
// process (the Linux program's --label-boxes), every layer runs a placement
// pass over its frame's candidates after the label painter and outlines the
// boxes that were placed. Text is measured with the application font, laid
// out on one line (0.6 em a character without a GUI application). UI thread only.
#include <span>
#include <string>
#include <unordered_map>

#include <QPainter>
#include <QSizeF>

#include "tilevane/label/placement_pass.h"

namespace tilevane {

class LabelBoxOutline {
 public:
  static void setEnabled(bool enabled);
  static bool enabled();

  // The boxes placed (also for tests).
  const std::vector<labels::PlacedBox>& paint(QPainter& painter, std::span<const labels::PlacedSymbol> frame,
                                              QSizeF size, double styleZoom);

 private:
  QSizeF measure(const std::u16string& text);

  labels::PlacementPass pass_;
  std::vector<labels::PlacedBox> placed_;
  std::unordered_map<std::u16string, QSizeF> sizes_;
};

}  // namespace tilevane
