#pragma once

#include <string_view>
#include <vector>

#include "features/prayer/domain/muezzin.h"

namespace orvanta {

// The reciter catalogue: the three built-in reciters and the backend's list.
struct AdhanCatalog {
  // The default reciter of every alert, and the fallback when a downloaded
  // recording is missing.
  static constexpr const char* kDefaultReciterId = "falnor-miras";

  // The built-in reciters, in display order.
  static const std::vector<Muezzin>& builtIn();
  static bool isBuiltIn(std::string_view id);

  // Reads a catalogue document: a JSON array of reciter objects. Throws
  // AdhanCatalogFormatError for anything else (bad JSON, another shape, a
  // value of the wrong type, a reciter id that is not plain).
  static std::vector<Muezzin> parse(std::string_view text);

  // The list shown: the built-in reciters first (each replaced by the last
  // server entry with its id, still built in and with its photo), then the
  // server's other reciters in the server's order.
  static std::vector<Muezzin> merge(const std::vector<Muezzin>& server);
};

// The catalogue as the screens see it.
struct AdhanCatalogState {
  std::vector<Muezzin> muezzins;
  bool loading = false;
  bool failed = false;

  // The first entry with the id, or nullptr.
  const Muezzin* byId(std::string_view id) const;

  AdhanCatalogState withLoading(bool value) const { return {muezzins, value, failed}; }

  friend bool operator==(const AdhanCatalogState&, const AdhanCatalogState&) = default;
};

}  // namespace orvanta
