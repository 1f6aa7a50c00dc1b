#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace orvanta {

// An incremental SHA-256, fed in chunks so that a recording is never held in
// memory as a whole. `hexDigest` closes the input and gives the digest as
// lower-case hexadecimal; adding after that is an error.
class Sha256Digest {
 public:
  Sha256Digest();
  ~Sha256Digest();
  Sha256Digest(const Sha256Digest&) = delete;
  Sha256Digest& operator=(const Sha256Digest&) = delete;

  void add(std::string_view bytes);
  std::string hexDigest();

  // True for exactly 64 characters of 0-9 and a-f (the catalogue's form).
  static bool isLowerHex(std::string_view text);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace orvanta
