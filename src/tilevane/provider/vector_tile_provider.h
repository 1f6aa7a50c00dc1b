#pragma once
// A source of raw tile bytes. load() never fails: every outcome is a
// TileResponse kind.
#include <memory>
#include <string>

#include <qcoro/qcorotask.h>

#include "tilevane/cache/cancellation_token.h"
#include "tilevane/core/tile_key.h"
#include "tilevane/provider/tile_response.h"

namespace tilevane {

class VectorTileProvider {
 public:
  virtual ~VectorTileProvider() = default;

  virtual QCoro::Task<TileResponse> load(TileKey key, std::shared_ptr<CancellationToken> cancellation) = 0;
  virtual std::string cacheKey() const = 0;
  virtual int minzoom() const = 0;
  virtual int maxzoom() const = 0;
  // Can be called more than once.
  virtual void dispose() = 0;
};

}  // namespace tilevane
