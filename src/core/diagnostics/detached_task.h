#pragma once

#include <QCoroTask>

namespace orvanta {

// Starts `task` without anyone waiting for it: the calling code goes on and
// the task finishes on its own turns of the event loop. An exception that
// escapes it would otherwise be lost inside the task; it goes to the
// platform error hook instead, like one escaping an event handler.
//
//   runDetached(controller.setTheme(ThemePreference::dark));
void runDetached(QCoro::Task<void> task);

}  // namespace orvanta
