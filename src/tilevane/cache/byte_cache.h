#pragma once
// Raw tile bytes kept between runs, keyed by text. None of the operations
// fails: a read that cannot answer gives none, a write that cannot happen is
// dropped.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <qcoro/qcorotask.h>

namespace tilevane {

class ByteCache {
 public:
  using Bytes = std::vector<std::uint8_t>;
  virtual ~ByteCache() = default;

  // The bytes when they are fresh, else none.
  virtual QCoro::Task<std::optional<Bytes>> get(std::string key) = 0;
  // The bytes whatever their age, else none.
  virtual QCoro::Task<std::optional<Bytes>> getStale(std::string key) = 0;
  // Stores the bytes (an empty array too), replacing what was there.
  virtual QCoro::Task<void> put(std::string key, Bytes bytes) = 0;
};

}  // namespace tilevane
