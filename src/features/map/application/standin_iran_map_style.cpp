/*
 * Loads the Iran style as a small struct of tile sources, attribution texts and a background
 * colour. The provider goes from token to health probe, style request and parsing, and a stage
 * that fails ends in a record with a status and no style. The probe's result sets cache-only mode
 * for both the style request and the tile client handed out with the style. The parser uses no
 * network or shared state and skips sources it cannot use.
 */
#include "features/map/application/standin_iran_map_style.h"

#include <algorithm>
#include <regex>

#include <nlohmann/json.hpp>

#include "features/map/application/map_providers.h"
#include "features/map/domain/map_token.h"

namespace orvanta::standin {

namespace {

// Attributions are shown as plain text: markup is dropped, entities read.
std::string plainText(std::string text) {
  static const std::regex tags("<[^>]*>");
  // Tags go before entities are read, so an angle bracket that came from an entity is kept as
  // text.
  text = std::regex_replace(text, tags, "");
  for (const auto& [entity, character] : std::vector<std::pair<std::string, std::string>>{
           {"&copy;", "©"}, {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&nbsp;", " "}}) {
    for (std::size_t at; (at = text.find(entity)) != std::string::npos;) text.replace(at, entity.size(), character);
  }
  // Text of nothing but whitespace becomes an empty string, which the parser leaves out of the
  // attributions.
  const auto first = text.find_first_not_of(" \t\r\n");
  const auto last = text.find_last_not_of(" \t\r\n");
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// A missing or non-numeric zoom takes the fallback; a number is cut to an integer and held to 0 to
// 30, so 14.9 gives 14, -3 gives 0 and 40 gives 30.
int zoomOf(const nlohmann::json& source, const char* name, int fallback) {
  const auto it = source.find(name);
  if (it == source.end() || !it->is_number()) return fallback;
  const double value = it->get<double>();
  return std::isfinite(value) ? std::clamp(int(value), 0, 30) : fallback;
}

}  // namespace

IranMapStyle parseIranMapStyle(std::string_view document, const std::string& cacheKeyPrefix) {
  const auto json = nlohmann::json::parse(document.begin(), document.end(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) throw std::invalid_argument("the style is not a JSON object");
  IranMapStyle style;
  if (const auto sources = json.find("sources"); sources != json.end() && sources->is_object()) {
    // The JSON library iterates objects by sorted key, so sources and attributions follow the
    // order of the ids, not of the document.
    for (const auto& [id, source] : sources->items()) {
      if (!source.is_object() || source.value("type", "") != "vector") continue;
      const auto tiles = source.find("tiles");
      if (tiles == source.end() || !tiles->is_array() || tiles->empty() || !(*tiles)[0].is_string()) continue;
      // The first template alone is used; further ones in the list are ignored.
      const std::string url = (*tiles)[0].get<std::string>();
      if (url.rfind("pmtiles://", 0) == 0) continue;  // archives are not drawn here
      style.sources.push_back({id, QString::fromStdString(url), zoomOf(source, "minzoom", 0),
                               zoomOf(source, "maxzoom", 14), cacheKeyPrefix + "|" + url});
      if (const auto text = source.find("attribution"); text != source.end() && text->is_string()) {
        std::string plain = plainText(text->get<std::string>());
        // Sources with the same credit add it once, at its first place.
        if (!plain.empty() && std::find(style.attributions.begin(), style.attributions.end(), plain) ==
                                  style.attributions.end()) {
          style.attributions.push_back(std::move(plain));
        }
      }
    }
  }
  // The first background layer with a paint object decides: the break ends the search even when
  // its colour is missing or cannot be parsed by QColor, and the default then stays.
  if (const auto layers = json.find("layers"); layers != json.end() && layers->is_array()) {
    for (const auto& layer : *layers) {
      if (!layer.is_object() || layer.value("type", "") != "background") continue;
      const auto paint = layer.find("paint");
      if (paint == layer.end() || !paint->is_object()) continue;
      const auto color = paint->find("background-color");
      if (color != paint->end() && color->is_string()) {
        const QColor parsed(QString::fromStdString(color->get<std::string>()));
        if (parsed.isValid()) style.background = parsed;
      }
      break;
    }
  }
  return style;
}

const state::FutureProviderFamily<IranMapStyleRecord, std::string> iranMapStyleProvider{
    "iranMapStyleProvider",
    [](state::Ref ref, std::string language) -> QCoro::Task<IranMapStyleRecord> {
      auto transport = ref.watch(mapTransportProvider);
      std::optional<std::string> token;
      try {
        auto& credential = ref.read(mapCredentialProvider.notifier());
        QCoro::Task<std::optional<std::string>> reading = credential.read();
        token = co_await std::move(reading);
      } catch (...) {
        token.reset();
      }
      if (!token || token->empty()) co_return IranMapStyleRecord{MapStatus::unauthorized, nullptr};
      QCoro::Task<MapStatus> probing = transport->checkIran(*token);
      const MapStatus probe = co_await std::move(probing);
      if (probe == MapStatus::unauthorized) co_return IranMapStyleRecord{MapStatus::unauthorized, nullptr};
      // With a refusal already handled above, any other result that is not online still loads what
      // the cache holds.
      const bool cacheOnly = probe != MapStatus::online;
      try {
        auto styleClient = transport->imagery(cacheOnly, *token, false);
        QCoro::Task<MapResponse> fetching = styleClient->send("GET", transport->endpoints().styleUri());
        const MapResponse response = co_await std::move(fetching);
        if (response.status != 200) throw std::runtime_error("style not available");
        // The generation is read after the response has arrived, so a cache cleared during the
        // fetch already counts. Generation 2 and fingerprint ab give the prefix 2:ab, which
        // changes the key of every tile when either part changes.
        const std::string prefix =
            std::to_string(transport->cache()->generation()) + ":" + mapTokenFingerprint(*token);
        auto style = std::make_shared<IranMapStyle>(parseIranMapStyle(
            std::string_view(response.body.constData(), std::size_t(response.body.size())), prefix));
        if (style->sources.empty()) co_return IranMapStyleRecord{MapStatus::unavailable, nullptr};
        style->tileClient = transport->imagery(cacheOnly, *token, true);
        co_return IranMapStyleRecord{cacheOnly ? MapStatus::cached : MapStatus::online, std::move(style)};
      } catch (...) {
        // A bad document and a failed request both land here; the transport's status for the
        // source tells a refused token apart.
        const bool refused = transport->status(MapSource::iranVector).value() == MapStatus::unauthorized;
        co_return IranMapStyleRecord{refused ? MapStatus::unauthorized : MapStatus::unavailable, nullptr};
      }
    },
    state::Lifetime::autoDispose};

void invalidateIranMapStyles(state::ProviderContainer& scope) {
  // Only these keys are reloaded, so a further map language has to be added to this list.
  for (const char* language : {"fa", "ar", "en"}) scope.invalidate(iranMapStyleProvider(language));
}

}  // namespace orvanta::standin
