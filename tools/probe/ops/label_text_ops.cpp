// Probe ops of label text on the paragraph path.
//
// label.bidi: the direction and isolation of one label line.
//   {"op": "label.bidi", "line": "12 خیابان ولی‌عصر"}
//   -> {"rightToLeft": true, "needsIsolate": true, "isolated": "\u2067…\u2069",
//       "graphemes": [UTF-16 offset of each grapheme cluster's start]}
#include <string>

#include <nlohmann/json.hpp>

#include <QString>

#include "probe_registry.h"
#include "tilevane/paragraph/bidi_isolation.h"
#include "tilevane/paragraph/grapheme_clusters.h"

namespace {

using orvanta::probe::Json;

Json labelBidi(const Json& request) {
  const std::u16string line = QString::fromStdString(orvanta::probe::requireText(request, "line")).toStdU16String();
  const bool rightToLeft = tilevane::labels::readsRightToLeft(line);
  Json graphemes = Json::array();
  for (const auto& cluster : tilevane::labels::graphemeClusters(line)) graphemes.push_back(cluster.start);
  return Json{{"rightToLeft", rightToLeft},
              {"needsIsolate", rightToLeft && tilevane::labels::needsIsolate(line)},
              {"isolated", QString::fromStdU16String(tilevane::labels::isolateRightToLeft({line}, {rightToLeft}))
                               .toStdString()},
              {"graphemes", graphemes}};
}

const orvanta::probe::ProbeRegistrar registerBidi("label.bidi", &labelBidi);

}  // namespace
