// The Orvanta program on Linux: the app in process with a stand-in host.
//   --quit-after-first-frame   print the time from process start to the
//                              first rendered frame and quit (benchmarks)
// and the preview options of preview_options.h (language, theme, size, a
// route or the drawer to open, a screenshot to save).
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "app/binding/app_binding.h"
#include "app/binding/engine_application.h"
#include "app/router/router.h"
#include "app/shell/qml/app_shell_object.h"
#include "core/channels/in_process_messenger.h"
#include "main_windows.h"
#include "runner/standin/preview_options.h"
#include "runner/standin/process_clock.h"
#include "runner/standin/standin_host.h"

namespace {

// A QML object by name anywhere below `item` in the visual tree (popups
// such as the drawer hang off the item that declares them).
QObject* findByName(QQuickItem* item, const QString& name) {
  if (auto* found = item->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return found;
  for (QQuickItem* child : item->childItems()) {
    if (auto* found = findByName(child, name)) return found;
  }
  return nullptr;
}

QQuickWindow* applicationWindow() {
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    if (auto* quick = qobject_cast<QQuickWindow*>(window)) return quick;
  }
  return nullptr;
}

// Saves the window's picture once it stops changing (or at the deadline) and
// quits with whether it could be saved.
void saveWhenStill(QQuickWindow* window, const QString& path, const QImage& previous, QDeadlineTimer deadline) {
  QTimer::singleShot(250, window, [window, path, previous, deadline] {
    const QImage image = window->grabWindow();
    if (!image.isNull() && image != previous && !deadline.hasExpired()) {
      saveWhenStill(window, path, image, deadline);
      return;
    }
    const bool saved = !image.isNull() && image.save(path);
    std::fprintf(saved ? stdout : stderr, saved ? "saved %s\n" : "could not save %s\n", qPrintable(path));
    QCoreApplication::exit(saved ? 0 : 1);
  });
}

// Once the first frame is on screen: open what was asked for, then save the
// screenshot (after the page and drawer animations) and quit.
void runPreview(const orvanta::runner::PreviewOptions& options, orvanta::runner::StandinHost& host) {
  QQuickWindow* window = applicationWindow();
  QQmlEngine* engine = window ? qmlEngine(window) : nullptr;
  if (!engine) return;
  if (!options.location.isEmpty()) {
    orvanta::AppShellObject::instance(*engine)->router().push(options.location);
  }
  if (options.openDrawer) {
    QTimer::singleShot(100, window, [window] {
      if (QObject* drawer = findByName(window->contentItem(), QStringLiteral("homeDrawer"))) {
        QMetaObject::invokeMethod(drawer, "open");
      }
    });
  }
  if (options.showContact) {
    QTimer::singleShot(100, window, [window] {
      if (QObject* contact = findByName(window->contentItem(), QStringLiteral("contactDialog"))) {
        QMetaObject::invokeMethod(contact, "open");
      }
    });
  }
  if (options.testAdhan) {
    // What the player would sound at dhuhr in Tehran, in the preview's language.
    const QString language = options.language;
    const std::string title = language == QLatin1String("en")   ? "Dhuhr adhan"
                              : language == QLatin1String("ar") ? "أذان الظهر"
                                                                : "اذان ظهر";
    const std::string body = language == QLatin1String("en")   ? "Tehran · 12:05"
                             : language == QLatin1String("ar") ? "طهران · ١٢:٠٥"
                                                               : "تهران · ۱۲:۰۵";
    host.adhanPlayer().playTest({"raw:adhan_falnor_miras"}, title, body, 0.8, false);
  }
  if (!options.popup.isEmpty()) {
    QTimer::singleShot(300, window, [window, name = options.popup] {
      if (QObject* popup = findByName(window->contentItem(), name)) QMetaObject::invokeMethod(popup, "open");
    });
  }
  if (!options.occasions.isEmpty()) {
    orvanta::AppShellObject::instance(*engine)->router().pushScreen(QStringLiteral("MonthOccasionsScreen"));
    QTimer::singleShot(500, window, [window, what = options.occasions] {
      if (QObject* screen = findByName(window->contentItem(), QStringLiteral("monthOccasionsScreen"))) {
        QMetaObject::invokeMethod(screen, "showPreview", Q_ARG(QVariant, what.section(QLatin1Char(':'), 0, 0)),
                                  Q_ARG(QVariant, what.section(QLatin1Char(':'), 1)));
      }
    });
  }
  if (options.screenshotPath.isEmpty()) return;
  // A map page waits for its tiles as well. On a busy machine a page may still
  // be sliding in after that: the picture is taken once two frames a moment
  // apart are the same, or after at most 20 s.
  const int settleMs = options.mapFixturePath.isEmpty() ? 1200 : 5000;
  QTimer::singleShot(settleMs, window, [window, path = options.screenshotPath] {
    saveWhenStill(window, path, window->grabWindow(), QDeadlineTimer(20000));
  });
}

}  // namespace

int main(int argc, char** argv) {
  orvanta::EngineApplication application(argc, argv);
  const auto preview = orvanta::runner::PreviewOptions::parse(QCoreApplication::arguments());
  if (!preview.error.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(preview.error));
    return 2;
  }
  orvanta::RunOptions runOptions;
  runOptions.windowSize = preview.windowSize;
  runOptions.mapFixturePath = preview.mapFixturePath;
  runOptions.startAt = preview.now;
  QTemporaryDir previewDir;
  runOptions.backendUrl = preview.backend;
  if (preview.usesTemporaryStore()) {
    runOptions.storePath = orvanta::runner::writePreviewStore(preview, previewDir);
    if (runOptions.storePath.isEmpty()) {
      std::fprintf(stderr, "could not prepare the preview settings\n");
      return 1;
    }
  }

  orvanta::channels::InProcessLink link;
  orvanta::runner::StandinHost host(link.hostSide(), ORVANTA_VERSION_NAME, ORVANTA_VERSION_CODE);

  const bool quitAfterFirstFrame = QCoreApplication::arguments().contains(QStringLiteral("--quit-after-first-frame"));
  // Runs on the first turn of the event loop, once the binding exists.
  QTimer::singleShot(0, [quitAfterFirstFrame, preview, &host] {
    auto& frame = orvanta::AppBinding::instance().firstFrame();
    auto onFirstFrame = [quitAfterFirstFrame, preview, &host] {
      if (quitAfterFirstFrame) {
        std::printf("first frame after %.1f ms\n", orvanta::runner::millisecondsSinceProcessStart());
        std::fflush(stdout);
        QCoreApplication::quit();
        return;
      }
      runPreview(preview, host);
    };
    if (frame.isDone()) return onFirstFrame();
    QObject::connect(&frame, &orvanta::FirstFrameSignal::firstFrameRendered, onFirstFrame);
  });
  return orvanta::runApplication(link.appSide(), runOptions);
}
