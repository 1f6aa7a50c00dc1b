// The Orvanta program on Linux: the app in process with a stand-in host.
//   --quit-after-first-frame   print the time from process start to the
//                              first rendered frame and quit (benchmarks)
#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <cstdio>

#include "app/binding/app_binding.h"
#include "app/binding/engine_application.h"
#include "core/channels/in_process_messenger.h"
#include "main_windows.h"
#include "runner/standin/process_clock.h"
#include "runner/standin/standin_host.h"

int main(int argc, char** argv) {
  orvanta::EngineApplication application(argc, argv);
  orvanta::channels::InProcessLink link;
  orvanta::runner::StandinHost host(link.hostSide(), ORVANTA_VERSION_NAME, ORVANTA_VERSION_CODE);

  if (QCoreApplication::arguments().contains(QStringLiteral("--quit-after-first-frame"))) {
    // Runs on the first turn of the event loop, once the binding exists.
    QTimer::singleShot(0, [] {
      auto& frame = orvanta::AppBinding::instance().firstFrame();
      auto report = [] {
        std::printf("first frame after %.1f ms\n", orvanta::runner::millisecondsSinceProcessStart());
        std::fflush(stdout);
        QCoreApplication::quit();
      };
      if (frame.isDone()) return report();
      QObject::connect(&frame, &orvanta::FirstFrameSignal::firstFrameRendered, report);
    });
  }
  return orvanta::runApplication(link.appSide());
}
