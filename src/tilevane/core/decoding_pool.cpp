/*
 * Creates the decoding pool on first call and shares it process-wide.
 */
#include "tilevane/core/decoding_pool.h"

namespace tilevane {

QThreadPool& decodingPool() {
  static QThreadPool pool;
  return pool;
}

}  // namespace tilevane
