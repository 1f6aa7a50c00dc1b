// {"op": "scrub", "text": "…"} → the text as it may leave the process.
#include "core/diagnostics/diagnostics_scrub.h"
#include "probe_registry.h"

namespace {

using orvanta::probe::Json;

Json scrub(const Json& request) {
  const Json& text = orvanta::probe::requireField(request, "text");
  if (!text.is_string()) throw orvanta::probe::ProbeError("\"text\" must be a string");
  return orvanta::DiagnosticsScrub::apply(text.get<std::string>());
}

const orvanta::probe::ProbeRegistrar scrubOp("scrub", &scrub);

}  // namespace
