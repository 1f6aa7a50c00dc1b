/*
 * Checks the map token's format and hashes text with SHA-256; the fingerprint is that same hash
 * taken over the token.
 */
#include "features/map/domain/map_token.h"

#include <QCryptographicHash>

namespace orvanta {

std::optional<std::string> parseMapToken(std::string_view text) {
  if (text.size() != 64) return std::nullopt;
  for (char c : text) {
    // Uppercase digits are refused, not folded, so a token has one spelling and one fingerprint.
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
  }
  return std::string(text);
}

std::string sha256Hex(std::string_view text) {
  const QByteArray digest = QCryptographicHash::hash(QByteArrayView(text.data(), qsizetype(text.size())),
                                                     QCryptographicHash::Sha256);
  return digest.toHex().toStdString();
}

std::string mapTokenFingerprint(std::string_view token) { return sha256Hex(token); }

}  // namespace orvanta
