#pragma once
// Where the application's window stands. Resumed and inactive windows are on
// screen (active); hidden and paused ones are not. Before the window reports
// anything the application counts as active.

namespace orvanta {

enum class AppLifecycle { unknown, resumed, inactive, hidden, paused };

constexpr bool isActiveLifecycle(AppLifecycle state) {
  return state == AppLifecycle::unknown || state == AppLifecycle::resumed || state == AppLifecycle::inactive;
}

}  // namespace orvanta
