/*
 * Keeps the supplied map-server token in the secret store, comparing first so that an unchanged
 * token causes no write and an empty one erases nothing.
 */
#include "features/map/application/map_token_keeper.h"

#include "core/storage/secret_store.h"
#include "features/map/application/map_providers.h"

namespace orvanta {

bool keepInstallationMapToken(SecretStore& secrets, const QString& suppliedToken) {
  if (suppliedToken.isEmpty()) return true;
  const std::string token = suppliedToken.toStdString();
  if (secrets.read(kMapTokenSecret) == token) return true;
  return secrets.write(kMapTokenSecret, token);
}

}  // namespace orvanta
