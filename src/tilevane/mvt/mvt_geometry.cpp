#include "tilevane/mvt/mvt_geometry.h"

#include "tilevane/mvt/mvt_geometry_decode.h"
#include "tilevane/mvt/proto_reader.h"

namespace tilevane {

bool decodeMvtGeometry(const std::uint8_t* packedCommands, std::size_t total, MvtFeature& feature, MvtLayer& layer) {
  return detail::decodeMvtGeometryFrom(detail::PackedVarints(packedCommands), total, feature, layer);
}

}  // namespace tilevane
