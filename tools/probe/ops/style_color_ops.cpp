// Colour-space conversions and blends of the style engine, on colours given
// as straight 0..1 channels (no CSS text, so no 8-bit rounding on the way in).
//   color.to_lab   {"rgba": [r, g, b, a]} → {"l", "a", "b", "hue" (degrees, null for greys), "chroma"}
//   color.from_lab {"l", "a", "b", "alpha"?} → {"rgba": [r, g, b, a]}
//   color.mix      {"from": [r, g, b, a], "to": [r, g, b, a], "space": "rgb"|"lab"|"hcl", "t"}
//                  → {"rgba": [r, g, b, a]}
#include <cmath>

#include "probe_registry.h"
#include "tilevane/style/interpolation.h"

namespace {

using orvanta::probe::Json;
using orvanta::probe::ProbeError;
using tilevane::Color;

double numberAt(const Json& request, const char* key) {
  const Json& value = orvanta::probe::requireField(request, key);
  if (!value.is_number()) throw ProbeError(std::string("\"") + key + "\" must be a number");
  return value.get<double>();
}

Color rgbaAt(const Json& request, const char* key) {
  const Json& value = orvanta::probe::requireField(request, key);
  if (!value.is_array() || value.size() != 4) throw ProbeError(std::string("\"") + key + "\" must be [r, g, b, a]");
  for (const auto& channel : value) {
    if (!channel.is_number()) throw ProbeError(std::string("\"") + key + "\" must hold numbers");
  }
  return Color{value[0].get<double>(), value[1].get<double>(), value[2].get<double>(), value[3].get<double>()};
}

Json rgbaJson(const Color& c) { return Json{{"rgba", Json::array({c.r, c.g, c.b, c.a})}}; }

Json toLab(const Json& request) {
  const auto lab = tilevane::Lab::of(rgbaAt(request, "rgba"));
  const double hue = lab.hue();
  return Json{{"l", lab.l},
              {"a", lab.a},
              {"b", lab.b},
              {"hue", std::isnan(hue) ? Json() : Json(hue)},
              {"chroma", std::hypot(lab.a, lab.b)}};
}

Json fromLab(const Json& request) {
  const tilevane::Lab lab{numberAt(request, "l"), numberAt(request, "a"), numberAt(request, "b")};
  double alpha = 1;
  if (auto it = request.find("alpha"); it != request.end() && !it->is_null()) alpha = numberAt(request, "alpha");
  return rgbaJson(lab.toColor(alpha));
}

Json mix(const Json& request) {
  const Json& space = orvanta::probe::requireField(request, "space");
  tilevane::ColorSpace colorSpace;
  if (space == "rgb") colorSpace = tilevane::ColorSpace::rgb;
  else if (space == "lab") colorSpace = tilevane::ColorSpace::lab;
  else if (space == "hcl") colorSpace = tilevane::ColorSpace::hcl;
  else throw ProbeError("\"space\" must be \"rgb\", \"lab\" or \"hcl\"");
  return rgbaJson(tilevane::lerpColor(rgbaAt(request, "from"), rgbaAt(request, "to"), colorSpace, numberAt(request, "t")));
}

const orvanta::probe::ProbeRegistrar toLabReg("color.to_lab", toLab);
const orvanta::probe::ProbeRegistrar fromLabReg("color.from_lab", fromLab);
const orvanta::probe::ProbeRegistrar mixReg("color.mix", mix);

}  // namespace
