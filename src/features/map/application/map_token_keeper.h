#pragma once

// The map server's token arrives with the installation settings and is kept
// in the installation's secret store, where the map reads it from. A token the
// settings no longer carry stays stored: the installation file may be gone
// after set-up, the token is still the installation's.
//
//   if (!keepInstallationMapToken(*secrets, InstallationSettings::current().mapServerToken)) {
//     // not persisted: this run uses the supplied token from memory
//   }

#include <QString>

namespace orvanta {

class SecretStore;

// Stores a supplied token when the store does not hold it already. True when
// the store holds the supplied token afterwards, or when none was supplied.
[[nodiscard]] bool keepInstallationMapToken(SecretStore& secrets, const QString& suppliedToken);

}  // namespace orvanta
