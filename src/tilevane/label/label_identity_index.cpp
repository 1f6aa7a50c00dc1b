/*
 * Gives the labels of a tile lasting ids, so that a label met again under the same key near the
 * same world position, in this tile or another, can keep its id. assign() groups a tile's symbols
 * by key, pairs them with known entries, hands out the best pairs first and makes new entries for
 * the rest. An entry lives as long as some tile holds it, so assign() adds the new holdings before
 * it releases the previous ones. Entries are owned through byKey_, while byId_ and the cells
 * merely point at them.
 */
#include "tilevane/label/label_identity_index.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <tuple>

namespace tilevane::labels {

namespace {

// Must not be smaller than the tolerance: a match lies within 32 pixels at the holding's zoom, so
// the search need look no further than the neighbouring cells.
constexpr double kCellPixels = 32;
constexpr double kTolerancePixels = 32;
// The unit square has 8 · 2^z rows of cells, so up to zoom 23 they stay below 2^26 and cells
// inside it do not share keys.
constexpr std::int64_t kRowsPerColumn = std::int64_t{1} << 26;
// World positions near the unit square; the clamp only keeps the integer
// conversion defined for absurd input.
constexpr double kCellLimit = 1e15;

// The side of a pixel when the world, 256 · 2^z pixels wide, has width 1: 1/4096 at zoom 4.
double pixelAt(std::int64_t z) { return 1 / (256 * std::ldexp(1.0, static_cast<int>(z))); }

std::int64_t cellIndex(double v, double size) {
  const double c = std::floor(v / size);
  // The negated comparison also catches NaN, whose conversion would be undefined.
  if (!(c > -kCellLimit)) return static_cast<std::int64_t>(-kCellLimit);
  if (!(c < kCellLimit)) return static_cast<std::int64_t>(kCellLimit);
  return static_cast<std::int64_t>(c);
}

std::int64_t cellKey(std::int64_t column, std::int64_t row) {
  // Wrapping arithmetic: far-off cells may share keys, which costs only
  // comparisons, because every match is checked by its distance.
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(column) * static_cast<std::uint64_t>(kRowsPerColumn) +
                                   static_cast<std::uint64_t>(row));
}

}  // namespace

struct Holding {
  TileKey tile;
  double x;
  double y;
};

// One label identity. stamp holds the assign() that last gave it out and visit the last search
// that met it, so neither needs resetting; slot is its index in the owner's entries and must
// follow a move there.
struct LabelIdentityIndex::Entry {
  std::int32_t id = 0;
  KeyLabels* owner = nullptr;
  std::int64_t stamp = 0;
  std::int64_t visit = 0;
  std::size_t slot = 0;
  std::vector<Holding> holdings;
};

// Zoom level → cell key → the entries filed there (once per holding).
using IdentityCells = std::map<std::int64_t, std::unordered_map<std::int64_t, std::vector<LabelIdentityIndex::Entry*>>>;

// The entries of one key. cells stays null while entries are few and are scanned one by one; once
// built, it must mirror their holdings.
struct LabelIdentityIndex::KeyLabels {
  explicit KeyLabels(ContinuityKey k) : key(std::move(k)) {}
  ContinuityKey key;
  std::vector<std::unique_ptr<Entry>> entries;
  std::unique_ptr<IdentityCells> cells;
};

namespace {

using Entry = LabelIdentityIndex::Entry;

std::int64_t holdingCell(const Holding& h, double size) { return cellKey(cellIndex(h.x, size), cellIndex(h.y, size)); }

void fileHolding(IdentityCells& cells, Entry* entry, const Holding& h) {
  const double size = kCellPixels * pixelAt(h.tile.z());
  cells[h.tile.z()][holdingCell(h, size)].push_back(entry);
}

// Takes out a single filing, since an entry is listed once per holding, and drops an emptied list,
// which invariantsHold() would reject.
void unfileHolding(IdentityCells& cells, Entry* entry, const Holding& h) {
  auto level = cells.find(h.tile.z());
  if (level == cells.end()) return;
  const double size = kCellPixels * pixelAt(h.tile.z());
  auto cell = level->second.find(holdingCell(h, size));
  if (cell == level->second.end()) return;
  auto& list = cell->second;
  auto it = std::find(list.begin(), list.end(), entry);
  if (it != list.end()) list.erase(it);
  if (list.empty()) level->second.erase(cell);
  if (level->second.empty()) cells.erase(level);
}

struct IdentityPair {
  std::size_t symbolIndex;
  Entry* entry;
  bool sameTile;
  double distanceSquared;
};

// Same-tile pairs win, then the nearest. Id and index settle ties, so the result does not depend
// on the order in which pairs were found.
bool pairBefore(const IdentityPair& a, const IdentityPair& b) {
  if (a.sameTile != b.sameTile) return a.sameTile;
  if (a.distanceSquared != b.distanceSquared) return a.distanceSquared < b.distanceSquared;
  if (a.entry->id != b.entry->id) return a.entry->id < b.entry->id;
  return a.symbolIndex < b.symbolIndex;
}

// A holding from another tile of this zoom that is a pixel or more away rules the entry out,
// however near the rest are. A holding of the tile itself gives priority, yet some holding must
// still be within the tolerance.
std::optional<IdentityPair> pairOf(Entry* entry, const TileKey& tile, std::size_t index, double x, double y,
                                   double scale) {
  bool sameTile = false;
  bool found = false;
  double best = std::numeric_limits<double>::infinity();
  for (const Holding& h : entry->holdings) {
    const double dx = h.x - x, dy = h.y - y;
    const double d2 = dx * dx + dy * dy;
    if (h.tile == tile) {
      sameTile = true;
    } else if (h.tile.z() == tile.z() && !(d2 < scale * scale)) {
      // At one zoom level the same label on two tiles is one label only when
      // it sits on the same spot.
      return std::nullopt;
    }
    // The finer zoom sets the limit: for zooms 4 and 5 it is 32/8192, which is 16 pixels at zoom
    // 4.
    const double tolerance = kTolerancePixels * std::min(scale, pixelAt(h.tile.z()));
    if (d2 < tolerance * tolerance) {
      found = true;
      best = std::min(best, d2);
    }
  }
  if (!found) return std::nullopt;
  return IdentityPair{index, entry, sameTile, best};
}

struct KeyPtrHash {
  std::size_t operator()(const ContinuityKey* k) const { return k->hash(); }
};
struct KeyPtrEqual {
  bool operator()(const ContinuityKey* a, const ContinuityKey* b) const { return *a == *b; }
};

}  // namespace

LabelIdentityIndex::LabelIdentityIndex() = default;
LabelIdentityIndex::~LabelIdentityIndex() = default;

const LabelIds& LabelIdentityIndex::none() {
  static const LabelIds empty = std::make_shared<const std::vector<std::int32_t>>();
  return empty;
}

// Counts up and wraps to 1 after kMaxId, skipping ids in use. 0 is never returned, because
// assign() reads it as "no id yet". Some id must be free for the loop to end.
std::int32_t LabelIdentityIndex::freshId() {
  for (;;) {
    const std::int32_t id = nextId_;
    nextId_ = nextId_ >= kMaxId || nextId_ < 1 ? 1 : nextId_ + 1;
    if (id >= 1 && !byId_.count(id)) return id;
  }
}

// previous must list the ids this tile holds from its last assignment; one left out keeps its old
// holding.
LabelIds LabelIdentityIndex::assign(const TileKey& tileKey, const std::vector<SymbolInstance>& symbols,
                                    std::span<const std::int32_t> previous) {
  if (symbols.empty()) {
    release(tileKey, previous);
    return none();
  }
  const std::int64_t stamp = ++assignStamp_;
  const double scale = pixelAt(tileKey.z());
  const double originX = static_cast<double>(tileKey.x()) * 256, originY = static_cast<double>(tileKey.y()) * 256;

  std::vector<std::int32_t> ids(symbols.size(), 0);
  std::vector<double> xs(symbols.size()), ys(symbols.size());
  std::vector<std::vector<std::size_t>> groups;
  std::unordered_map<const ContinuityKey*, std::size_t, KeyPtrHash, KeyPtrEqual> groupOf;
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    // Anchors are pixels within the tile: tile 3 at zoom 2 with anchor 128 gives (768 + 128) /
    // 1024 = 0.875.
    xs[i] = (originX + symbols[i].anchor.x()) * scale;
    ys[i] = (originY + symbols[i].anchor.y()) * scale;
    auto [it, added] = groupOf.emplace(&symbols[i].continuityKey(), groups.size());
    if (added) groups.emplace_back();
    groups[it->second].push_back(i);
  }

  std::vector<IdentityPair> pairs;
  for (const auto& group : groups) {
    const ContinuityKey& key = symbols[group.front()].continuityKey();
    auto& slot = byKey_[key];
    if (!slot) slot = std::make_unique<KeyLabels>(key);
    KeyLabels& labels = *slot;

    if (!labels.entries.empty()) {
      pairs.clear();
      for (std::size_t i : group) {
        if (!labels.cells) {
          for (const auto& entry : labels.entries) {
            if (auto p = pairOf(entry.get(), tileKey, i, xs[i], ys[i], scale)) pairs.push_back(*p);
          }
          continue;
        }
        // An entry filed in several of the searched cells is then paired once per symbol.
        ++visitStamp_;
        // Tiles of other zooms may hold the label, so the levels are searched in turn, with the
        // cell size of their own zoom.
        for (auto& [zoom, cells] : *labels.cells) {
          const double size = kCellPixels * pixelAt(zoom);
          const std::int64_t column = cellIndex(xs[i], size), row = cellIndex(ys[i], size);
          for (std::int64_t dc = -1; dc <= 1; ++dc) {
            for (std::int64_t dr = -1; dr <= 1; ++dr) {
              auto cell = cells.find(cellKey(column + dc, row + dr));
              if (cell == cells.end()) continue;
              for (Entry* entry : cell->second) {
                if (entry->visit == visitStamp_) continue;
                entry->visit = visitStamp_;
                if (auto p = pairOf(entry, tileKey, i, xs[i], ys[i], scale)) pairs.push_back(*p);
              }
            }
          }
        }
      }
      std::sort(pairs.begin(), pairs.end(), pairBefore);
      for (const IdentityPair& p : pairs) {
        // A pair whose symbol or entry is already taken is skipped, so no two symbols of the tile
        // share an id.
        if (ids[p.symbolIndex] != 0 || p.entry->stamp == stamp) continue;
        p.entry->stamp = stamp;
        ids[p.symbolIndex] = p.entry->id;
      }
    }

    for (std::size_t i : group) {
      Entry* entry;
      if (ids[i] == 0) {
        auto fresh = std::make_unique<Entry>();
        fresh->id = freshId();
        fresh->owner = &labels;
        fresh->stamp = stamp;
        fresh->slot = labels.entries.size();
        entry = fresh.get();
        labels.entries.push_back(std::move(fresh));
        byId_[entry->id] = entry;
        ids[i] = entry->id;
        // The newcomer has no holding yet: this files the older ones, and its own is filed once,
        // after the branch.
        if (!labels.cells && labels.entries.size() > kCellIndexThreshold) {
          labels.cells = std::make_unique<IdentityCells>();
          for (const auto& e : labels.entries) {
            for (const Holding& h : e->holdings) fileHolding(*labels.cells, e.get(), h);
          }
        }
      } else {
        entry = byId_.at(ids[i]);
      }
      entry->holdings.push_back(Holding{tileKey, xs[i], ys[i]});
      if (labels.cells) fileHolding(*labels.cells, entry, entry->holdings.back());
    }
  }

  // Ids the tile keeps are held twice now; the older holding goes.
  release(tileKey, previous);
  return std::make_shared<const std::vector<std::int32_t>>(std::move(ids));
}

void LabelIdentityIndex::release(const TileKey& tileKey, std::span<const std::int32_t> ids) {
  for (std::int32_t id : ids) releaseOne(tileKey, id);
}

void LabelIdentityIndex::releaseOne(const TileKey& tileKey, std::int32_t id) {
  auto found = byId_.find(id);
  if (found == byId_.end()) return;
  Entry* entry = found->second;
  // Holdings are appended, so the first match is the older one when assign() has just added
  // another.
  auto holding = std::find_if(entry->holdings.begin(), entry->holdings.end(),
                              [&](const Holding& h) { return h.tile == tileKey; });
  if (holding == entry->holdings.end()) return;
  KeyLabels& labels = *entry->owner;
  // Unfile first: the cell is worked out from the holding about to be erased.
  if (labels.cells) unfileHolding(*labels.cells, entry, *holding);
  entry->holdings.erase(holding);
  if (!entry->holdings.empty()) return;

  byId_.erase(found);
  const std::size_t slot = entry->slot;
  // The last entry fills the gap, so the others need not shift; its slot changes with it.
  if (slot + 1 != labels.entries.size()) {
    labels.entries[slot] = std::move(labels.entries.back());
    labels.entries[slot]->slot = slot;
  }
  labels.entries.pop_back();
  if (labels.entries.empty()) {
    const ContinuityKey key = labels.key;  // not a reference into the node erased
    byKey_.erase(key);
  }
}

void LabelIdentityIndex::clear() {
  byId_.clear();
  byKey_.clear();
}

std::size_t LabelIdentityIndex::idCount() const { return byId_.size(); }

bool LabelIdentityIndex::invariantsHold() const {
  std::size_t entries = 0;
  for (const auto& [key, labels] : byKey_) {
    if (!labels || labels->entries.empty() || !(labels->key == key)) return false;
    // Counts are compared because an entry with two holdings in one cell is filed there twice.
    std::map<std::tuple<const Entry*, std::int64_t, std::int64_t>, int> expected;
    for (std::size_t slot = 0; slot < labels->entries.size(); ++slot) {
      const Entry* e = labels->entries[slot].get();
      if (e->slot != slot || e->owner != labels.get() || e->holdings.empty()) return false;
      auto id = byId_.find(e->id);
      if (id == byId_.end() || id->second != e || e->id < 1) return false;
      for (const Holding& h : e->holdings) {
        ++expected[{e, h.tile.z(), holdingCell(h, kCellPixels * pixelAt(h.tile.z()))}];
      }
      ++entries;
    }
    if (labels->cells) {
      std::map<std::tuple<const Entry*, std::int64_t, std::int64_t>, int> filed;
      for (const auto& [zoom, cells] : *labels->cells) {
        for (const auto& [cell, list] : cells) {
          if (list.empty()) return false;
          for (const Entry* e : list) ++filed[{e, zoom, cell}];
        }
      }
      if (filed != expected) return false;
    }
  }
  // The entries were all found in byId_ above, so equal totals mean it holds no stray ids.
  return entries == byId_.size();
}

}  // namespace tilevane::labels
