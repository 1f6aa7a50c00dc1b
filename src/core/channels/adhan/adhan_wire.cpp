/*
 * Reads decoded channel values into plain structs, strings and flags; a value of the wrong type
 * gives an empty result or false instead of an error. The readers hold no state and copy what they
 * need, so a result does not depend on the lifetime of the value it came from.
 */
#include "core/channels/adhan/adhan_wire.h"

namespace orvanta::channels::adhan {

std::optional<PlaybackProgressReply> readProgressReply(const EncodableValue& value) {
  const auto* map = value.asMap();
  if (!map) return std::nullopt;
  const auto* duration = map->find("duration");
  const auto d = duration ? duration->asInt64() : std::nullopt;
  // Tested after asInt64 has truncated, so a float64 duration of 0.5 becomes 0 and counts as no
  // progress.
  if (!d || *d <= 0) return std::nullopt;
  const auto* position = map->find("position");
  const auto p = position ? position->asInt64() : std::nullopt;
  return PlaybackProgressReply{p.value_or(0), *d};
}

std::vector<std::string> readHasRawReply(const EncodableValue& value) {
  std::vector<std::string> out;
  if (const auto* list = value.asList()) {
    for (const auto& e : *list) {
      if (const auto* s = e.asString()) out.push_back(*s);
    }
  }
  return out;
}

namespace {

// Integers only: a float64 id is no id.
std::optional<std::int64_t> exactInteger(const EncodableValue* v) {
  if (!v) return std::nullopt;
  if (const auto* i = v->get<std::int32_t>()) return *i;
  if (const auto* l = v->get<std::int64_t>()) return *l;
  return std::nullopt;
}

// A missing key (null pointer) or a non-bool such as the integer 1 gives false.
bool exactlyTrue(const EncodableValue* v) { return v && v->asBool() && *v->asBool(); }

}  // namespace

std::optional<ActiveAdhanInfo> readActiveAdhan(const EncodableValue& value) {
  const auto* map = value.asMap();
  if (!map) return std::nullopt;
  const auto id = exactInteger(map->find("id"));
  const auto at = exactInteger(map->find("at"));
  const auto* title = map->find("title");
  const auto* body = map->find("body");
  // Every required field is checked here before the dereferences below. Only the type of the
  // strings matters, so empty ones pass.
  if (!id || !at || !title || !title->asString() || !body || !body->asString()) return std::nullopt;
  return ActiveAdhanInfo{*id, *at, *title->asString(), *body->asString(), exactlyTrue(map->find("paused")),
                         exactlyTrue(map->find("showNotification"))};
}

bool readPlaybackState(const EncodableValue& value) {
  const auto* b = value.asBool();
  return b && *b;
}

}  // namespace orvanta::channels::adhan
