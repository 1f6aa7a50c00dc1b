/*
 * Creates the Qt-based client and returns it as a plain HttpClient, which keeps QtHttpClient out
 * of the header that features include.
 */
#include "core/net/http_client_provider.h"

#include "core/net/qt_http_client.h"

namespace orvanta::net {

// The timer service is taken by value and moved on, handing this reference to the client without
// another count change.
std::shared_ptr<HttpClient> makeQtHttpClient(std::shared_ptr<TimerService> timers) {
  return std::make_shared<QtHttpClient>(std::move(timers));
}

}  // namespace orvanta::net
