/*
 * Wraps Qt's SHA-256 behind a hidden implementation, taking bytes in pieces and keeping the
 * finished text.
 */
#include "features/prayer/data/sha256_digest.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include <QCryptographicHash>

namespace orvanta {

struct Sha256Digest::Impl {
  QCryptographicHash hash{QCryptographicHash::Sha256};
  std::optional<std::string> value;
};

Sha256Digest::Sha256Digest() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
Sha256Digest::~Sha256Digest() = default;

void Sha256Digest::add(std::string_view bytes) {
  if (impl_->value) throw std::logic_error("bytes added to a closed digest");
  impl_->hash.addData(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

std::string Sha256Digest::hexDigest() {
  // The stored text marks the digest as closed, so a repeated call returns the same value and add
  // throws.
  if (!impl_->value) impl_->value = impl_->hash.result().toHex().toStdString();
  return *impl_->value;
}

bool Sha256Digest::isLowerHex(std::string_view text) {
  return text.size() == 64 &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace orvanta
