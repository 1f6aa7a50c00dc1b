#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include "core/channels/codec/binary_messenger.h"
#include "core/state/state.h"

namespace orvanta {

// The program's version as the user sees it ("1.4.0") and its build number.
struct AppVersion {
  int code = 0;
  QString name;

  friend bool operator==(const AppVersion&, const AppVersion&) = default;
};

// Asks the native host for its version ("version" on the tray channel). Fails
// with VersionReplyError when the host does not answer, answers an error, or
// answers anything but a map with a text "name" and a 32-bit integer "code".
QCoro::Task<AppVersion> readWindowsVersion(channels::BinaryMessenger& messenger);
// The same over the messenger of the running application.
QCoro::Task<AppVersion> readWindowsVersion();

class VersionReplyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The version shown in the drawer and sent with the device's presence. Without
// the start-up override: code 0, name "1.0.0".
inline const state::FutureProvider<AppVersion> appVersionProvider{
    "appVersionProvider", [](state::Ref) -> QCoro::Task<AppVersion> { co_return AppVersion{0, "1.0.0"}; }};

}  // namespace orvanta
