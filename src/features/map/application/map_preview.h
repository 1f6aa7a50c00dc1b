#pragma once
// The Linux program's preview of the map against a local fixture map server
// (`--map-fixture file.json`). The file, written by the fixture server, names
// where the map server and the street tiles are, the certificate that server
// uses, and the token it accepts:
//   {"mapServer": "https://127.0.0.1:8443", "streetTemplate": "http://127.0.0.1:8080/{z}/{x}/{y}.png",
//    "certificate": "/path/server.crt", "token": "<64 hex digits>"}
// Only that certificate is trusted for the preview's map requests.
#include <stdexcept>
#include <vector>

#include <QString>

#include "core/state/provider_container.h"

namespace orvanta {

// Throws std::runtime_error naming the problem (never the token).
std::vector<state::Override> mapPreviewOverrides(const QString& fixtureFile);

}  // namespace orvanta
