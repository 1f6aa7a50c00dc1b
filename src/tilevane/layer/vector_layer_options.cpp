/*
 * Names the option enums; the LabelMode overload ignores its argument, as screen is the only mode.
 */
#include "tilevane/layer/vector_layer_options.h"

namespace tilevane {

std::string toString(LabelMode) { return "LabelMode.screen"; }

std::string toString(ExtrusionMode mode) {
  return mode == ExtrusionMode::flat ? "ExtrusionMode.flat" : "ExtrusionMode.perspective";
}

}  // namespace tilevane
