/*
 * Combines a fixed list of three reciters with the list a server sends. A catalogue document goes
 * through parse, which yields the kind of list merge takes, and later lookups go by id. The id
 * alone ties the two sources together, and it is compared exactly, so letter case counts.
 */
#include "features/prayer/domain/adhan_catalog.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace orvanta {
namespace {

Muezzin builtInReciter(std::string id, std::string name) {
  Muezzin m;
  m.id = std::move(id);
  m.name = std::move(name);
  m.embeddedOnAndroid = true;
  m.hasPhoto = true;
  return m;
}

}  // namespace

const std::vector<Muezzin>& AdhanCatalog::builtIn() {
  static const std::vector<Muezzin> reciters = {
      builtInReciter("falnor-miras", "فالنور میراث"),
      builtInReciter("dovren-kadal", "دورن کادال"),
      builtInReciter("serav-tulin", "سراو تولین"),
  };
  return reciters;
}

bool AdhanCatalog::isBuiltIn(std::string_view id) {
  const auto& all = builtIn();
  return std::any_of(all.begin(), all.end(), [id](const Muezzin& m) { return m.id == id; });
}

std::vector<Muezzin> AdhanCatalog::parse(std::string_view text) {
  nlohmann::ordered_json document;
  try {
    document = nlohmann::ordered_json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw AdhanCatalogFormatError(std::string("the catalogue is not JSON: ") + e.what());
  }
  if (!document.is_array()) throw AdhanCatalogFormatError("the catalogue is not a JSON array");
  std::vector<Muezzin> out;
  out.reserve(document.size());
  // fromJson throws on a bad entry and nothing here catches it, so one bad entry rejects the whole
  // document.
  for (const auto& entry : document) out.push_back(Muezzin::fromJson(entry));
  return out;
}

std::vector<Muezzin> AdhanCatalog::merge(const std::vector<Muezzin>& server) {
  std::vector<Muezzin> out;
  for (const Muezzin& reciter : builtIn()) {
    const auto last = std::find_if(server.rbegin(), server.rend(), [&](const Muezzin& m) { return m.id == reciter.id; });
    if (last == server.rend()) {
      out.push_back(reciter);
      continue;
    }
    Muezzin merged = *last;
    // A server entry may lack either flag, and assetPhoto gives a path only when both are set.
    merged.embeddedOnAndroid = true;
    merged.hasPhoto = true;
    out.push_back(std::move(merged));
  }
  for (const Muezzin& m : server) {
    // Repeated ids among these are kept; byId then finds the first of them.
    if (!isBuiltIn(m.id)) out.push_back(m);
  }
  return out;
}

const Muezzin* AdhanCatalogState::byId(std::string_view id) const {
  const auto it = std::find_if(muezzins.begin(), muezzins.end(), [id](const Muezzin& m) { return m.id == id; });
  // The pointer leads into muezzins, so it must not be kept after that vector changes or the state
  // is gone.
  return it == muezzins.end() ? nullptr : &*it;
}

}  // namespace orvanta
