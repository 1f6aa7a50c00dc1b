#pragma once
// Where the makers' backend lives: one base address (scheme, host, optional
// port and path prefix) set when the program is built, shared by every
// backend client. The build leaves it empty unless ORVANTA_BACKEND_BASE_URL is
// given to CMake; an empty or unusable address means "no backend": clients
// then send nothing and fall back to what they have stored.
//
//   const net::BackendAddress backend = ref.watch(net::backendAddressProvider);
//   if (!backend.isConfigured()) co_return cachedOnly();
//   const QUrl url = backend.url("/api/v1/calendar/occasions");
//
// Tests override backendAddressProvider with the address of a LocalHttpServer
// (BackendAddress::parse("http://127.0.0.1:<port>")).
#include <optional>

#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include "core/state/providers.h"

namespace orvanta::net {

class BackendAddress {
 public:
  // No backend.
  BackendAddress() = default;

  // Accepts only an absolute http or https address with a host, without
  // query, fragment or user info; anything else gives "no backend".
  static BackendAddress parse(const QString& text);
  // The address compiled into this build.
  static BackendAddress fromBuild();

  bool isConfigured() const { return base_.has_value(); }
  // The base address, empty when there is no backend.
  QUrl base() const { return base_.value_or(QUrl()); }
  // `path` (beginning with "/") appended to the base's own path, with an
  // optional query; an empty QUrl when there is no backend.
  QUrl url(const QString& path, const QUrlQuery& query = {}) const;

  bool operator==(const BackendAddress&) const = default;

 private:
  explicit BackendAddress(QUrl base) : base_(std::move(base)) {}
  std::optional<QUrl> base_;
};

inline const state::Provider<BackendAddress> backendAddressProvider{
    "backendAddressProvider", [](state::Ref) { return BackendAddress::fromBuild(); }};

}  // namespace orvanta::net
