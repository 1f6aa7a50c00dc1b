// Catalogue documents from the backend or a backup: any bytes either read as
// a list of plain-id reciters (which merge and write back to the same ids) or
// fail with the catalogue's own format error, never anything else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "features/prayer/domain/adhan_catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<orvanta::Muezzin> list;
  try {
    list = orvanta::AdhanCatalog::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const orvanta::AdhanCatalogFormatError&) {
    return 0;
  }
  for (const auto& m : list) {
    if (!orvanta::isValidReciterId(m.id)) std::abort();
    if (orvanta::Muezzin::fromJson(m.toJson()).id != m.id) std::abort();
  }
  const auto merged = orvanta::AdhanCatalog::merge(list);
  if (merged.size() < orvanta::AdhanCatalog::builtIn().size()) std::abort();
  return 0;
}
