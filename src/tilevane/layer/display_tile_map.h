#pragma once
// Internal: the layer's current or retained display tiles by key, in the
// order they were added (painting and loading follow that order).
#include <list>
#include <memory>
#include <unordered_map>
#include <utility>

#include "tilevane/jobs/display_tile.h"

namespace tilevane {

// Tiles are shared: a load in progress keeps its tile alive after the map
// let it go, and finds it disposed.
using DisplayTilePtr = std::shared_ptr<DisplayTile>;

class DisplayTileMap {
 public:
  using Entry = std::pair<TileKey, DisplayTilePtr>;
  using List = std::list<Entry>;

  DisplayTile* find(const TileKey& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : it->second->second.get();
  }
  DisplayTilePtr shared(const TileKey& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : it->second->second;
  }
  bool contains(const TileKey& key) const { return index_.count(key) != 0; }
  // Added last; replaces nothing (the key must be new).
  void add(const TileKey& key, DisplayTilePtr tile) {
    entries_.emplace_back(key, std::move(tile));
    index_[key] = std::prev(entries_.end());
  }
  DisplayTilePtr take(const TileKey& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    DisplayTilePtr tile = std::move(it->second->second);
    entries_.erase(it->second);
    index_.erase(it);
    return tile;
  }
  List takeAll() {
    List all = std::move(entries_);
    entries_.clear();
    index_.clear();
    return all;
  }
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  List::const_iterator begin() const { return entries_.begin(); }
  List::const_iterator end() const { return entries_.end(); }

 private:
  List entries_;
  std::unordered_map<TileKey, List::iterator> index_;
};

}  // namespace tilevane
