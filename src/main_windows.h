#pragma once

namespace orvanta {

class EngineHost;

// Entry point of the application library: starts the UI inside the engine the
// host created and runs its event loop. Returns the process exit code.
int runApplication(int argc, char** argv);

}  // namespace orvanta
