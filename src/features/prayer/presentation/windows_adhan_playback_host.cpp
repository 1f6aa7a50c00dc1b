/*
 * Carries the active adhan from the playback platform to QML, the window and the toast. A platform
 * notice replaces the held adhan, picks art for a new key and signals QML; a key not shown last
 * also starts the window and toast actions. Those actions, like refresh, pause and stop, run as
 * detached coroutines through one guard that reports their exceptions. Since such work can outlast
 * the host, it holds copies of a shared alive flag and of the services it uses.
 */
#include "features/prayer/presentation/windows_adhan_playback_host.h"

#include <QGuiApplication>
#include <QtCore/qdebug.h>
#include <QJSEngine>
#include <QRandomGenerator>
#include <qcoro/qcorofuture.h>

#include "core/app/binding/first_rendered_frame_provider.h"
#include "core/app/scope/app_scope.h"
#include "core/diagnostics/app_diagnostics.h"
#include "core/diagnostics/detached_task.h"
#include "features/prayer/data/windows_adhan_art_loader.h"
#include "features/prayer/platform/toast_service.h"
#include "features/prayer/presentation/painting/adhan_pattern_handle.h"
#include "features/prayer/presentation/painting/hadith_frame_painter.h"

namespace orvanta {

namespace {

constexpr const char* kToastAppName = "Orvanta";
constexpr const char* kToastAppUserModelId = "Halvexa.Orvanta";
constexpr const char* kToastActivatorGuid = "{6B0E2C1A-58D4-4F7E-9A63-2D1C8E4B7F05}";
constexpr const char* kToastLaunchArgument = "adhan";
constexpr const char* kToastRegistrationFailed = "Windows toast registration failed";

// A uniform random bit generator over the provider's draw function.
struct DrawGenerator {
  using result_type = std::uint32_t;
  // Held by reference, so the function must outlive the generator; decorate() uses both within one
  // call.
  const std::function<std::uint32_t()>& draw;
  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return UINT32_MAX; }
  result_type operator()() { return draw(); }
};

QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

const state::Provider<std::shared_ptr<const WindowsAdhanArt>> windowsAdhanArtProvider{
    "windowsAdhanArtProvider", [](state::Ref) { return windowsAdhanArtOfThisRun(); }};

const state::Provider<std::function<void(const QString&, const QString&)>> adhanHostFailureReporterProvider{
    "adhanHostFailureReporterProvider", [](state::Ref) {
      return std::function<void(const QString&, const QString&)>([](const QString& name, const QString& message) {
        AppDiagnostics::failure(name, ReportedError{QStringLiteral("AdhanHostError"), message});
      });
    }};

const state::Provider<std::function<std::uint32_t()>> adhanArtRandomProvider{
    "adhanArtRandomProvider", [](state::Ref) {
      // The engine is shared by pointer because copying a std::function copies its captures: every
      // copy then goes on with one sequence instead of replaying the same numbers.
      auto engine = std::make_shared<std::mt19937>(QRandomGenerator::global()->generate());
      return std::function<std::uint32_t()>([engine] { return static_cast<std::uint32_t>((*engine)()); });
    }};

const state::Provider<std::shared_ptr<WindowsAdhanPlaybackHost>> windowsAdhanPlaybackHostProvider{
    "windowsAdhanPlaybackHostProvider", [](state::Ref ref) {
      return std::make_shared<WindowsAdhanPlaybackHost>(ref.container());
    }};

WindowsAdhanPlaybackHost::WindowsAdhanPlaybackHost(state::ProviderContainer& scope, QObject* parent)
    : QObject(parent),
      scope_(scope),
      platform_(std::dynamic_pointer_cast<WindowsPlaybackPlatform>(scope.read(adhanPlatformProvider))),
      toasts_(scope.read(toastServiceProvider)) {
  // Without this platform nothing is connected and adhan_ stays empty, so active() is false and
  // pause and stop return at their first check.
  if (!platform_) return;
  connect(platform_.get(), &WindowsPlaybackPlatform::activeAdhanChanged, this,
          &WindowsAdhanPlaybackHost::onActiveAdhanChanged);
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
      if (state == Qt::ApplicationActive) resumed();
    });
  }
  runDetached(afterFirstFrame());
}

// Suspended coroutines and the toast callback hold their own copies of this flag, so they can
// still read it after the host is gone.
WindowsAdhanPlaybackHost::~WindowsAdhanPlaybackHost() { *alive_ = false; }

WindowsAdhanPlaybackHost* WindowsAdhanPlaybackHost::create(QQmlEngine* engine, QJSEngine*) {
  state::ProviderContainer* scope = AppScope::of(engine);
  if (!scope) return nullptr;
  WindowsAdhanPlaybackHost* host = nullptr;
  try {
    host = scope->read(windowsAdhanPlaybackHostProvider).get();
  } catch (const std::exception& e) {
    qWarning().noquote() << "windows.adhan_host_unavailable:" << e.what();
    return nullptr;
  }
  // The scope owns it, not the engine.
  QJSEngine::setObjectOwnership(host, QJSEngine::CppOwnership);
  return host;
}

QCoro::Task<void> WindowsAdhanPlaybackHost::afterFirstFrame() {
  // Copied into the coroutine frame before the wait; reading alive_ through a destroyed host
  // afterwards would be invalid.
  const auto alive = alive_;
  QFuture<void> frame = scope_.read(firstRenderedFrameProvider);
  co_await qCoro(frame).waitForFinished();
  if (!*alive) co_return;
  onActiveAdhanChanged();
  resumed();
}

void WindowsAdhanPlaybackHost::resumed() {
  guarded(QStringLiteral("refresh"), [platform = platform_] { return platform->refreshActiveAdhan(); });
}

void WindowsAdhanPlaybackHost::onActiveAdhanChanged() {
  adhan_ = platform_->activeAdhan();
  if (!adhan_) {
    emit changed();
    return;
  }
  // Runs before the signal, so that bindings woken by it read the hadith and pattern belonging to
  // this adhan and not those of the one before.
  decorate(*adhan_);
  emit changed();
  // Pausing, resuming and repeated notices of one event bring nothing forward again.
  if (lastShown_ == adhan_->key()) return;
  // Stored before the actions start, so a further notice of this event that arrives while they run
  // returns above. The key is not cleared when the adhan ends: an event that disappears and comes
  // back with the same key shows no second window or toast, while another key in between makes it
  // count as new.
  lastShown_ = adhan_->key();
  guarded(QStringLiteral("show_window"), [platform = platform_] { return platform->showAdhanWindow(); });
  if (adhan_->showNotification) {
    guarded(QStringLiteral("notification"), [this, adhan = *adhan_] { return raiseToast(adhan); });
  }
}

void WindowsAdhanPlaybackHost::decorate(const WindowsAdhanPlayback& adhan) {
  // The same key keeps its picks, so the art does not change when the adhan is paused. A new key
  // counts as a decoration even when there is no art.
  if (decorationKey_ == adhan.key()) return;
  decorationKey_ = adhan.key();
  ++decorations_;
  // Art that was missing is asked for again at the next new key. Once found it is kept, and its
  // patterns are prepared a single time, in the order of art_->patterns.
  if (!art_) {
    art_ = scope_.read(windowsAdhanArtProvider);
    if (art_) {
      for (const auto& pattern : art_->patterns) preparedPatterns_.push_back(PreparedAdhanPattern::make(pattern));
    }
  }
  hadith_ = nullptr;
  pattern_ = nullptr;
  if (!art_) return;
  const auto& draw = scope_.read(adhanArtRandomProvider);
  DrawGenerator rng{draw};
  hadith_ = art_->pickHadith(rng);
  if (const WindowsAdhanPattern* picked = art_->pickPattern(rng)) {
    // The distance from the start of the array is the pattern's index: a pick of the third pattern
    // gives 2 and so preparedPatterns_[2]. This holds only while both lists keep the same order
    // and length.
    pattern_ = preparedPatterns_[static_cast<std::size_t>(picked - art_->patterns.data())];
  }
}

void WindowsAdhanPlaybackHost::guarded(const QString& tag, std::function<QCoro::Task<void>()> action) {
  // Read now and passed by value, so a failure that comes after the host is gone can be reported
  // without touching scope_.
  const auto report = scope_.read(adhanHostFailureReporterProvider);
  // The lambda captures nothing on purpose: it is a coroutine, and its captures would live in the
  // local closure, which ends when guarded() returns. Parameters are moved or copied into the
  // coroutine frame and last until it finishes.
  auto run = [](QString event, std::function<QCoro::Task<void>()> act,
                std::function<void(const QString&, const QString&)> report) -> QCoro::Task<void> {
    try {
      // Called inside the try, so an action that throws before returning its task is reported like
      // one that fails while awaited.
      auto task = act();
      co_await std::move(task);
    } catch (const std::exception& e) {
      report(event, QString::fromUtf8(e.what()));
    } catch (...) {
      report(event, QStringLiteral("unknown error"));
    }
  };
  runDetached(run(QStringLiteral("windows.adhan_") + tag, std::move(action), report));
}

QCoro::Task<void> WindowsAdhanPlaybackHost::raiseToast(WindowsAdhanPlayback adhan) {
  const auto alive = alive_;
  const auto toasts = toasts_;
  if (!toastRegistered_) {
    QPointer<WindowsAdhanPlaybackHost> self(this);
    auto registering = toasts->initialize(
        {kToastAppName, kToastAppUserModelId, kToastActivatorGuid}, [self, alive](const std::string&) {
          if (!*alive || !self) return;
          self->guarded(QStringLiteral("open_notification"),
                        [platform = self->platform_] { return platform->showAdhanWindow(); });
        });
    const bool registered = co_await std::move(registering);
    // The exception ends in the catch of guarded(), which reports it as
    // "windows.adhan_notification"; no toast is shown for this event.
    if (!registered) throw std::runtime_error(kToastRegistrationFailed);
    // The host may have been destroyed during the wait, so this check must come before the member
    // is written.
    if (!*alive) co_return;
    toastRegistered_ = true;
  }
  if (!*alive) co_return;
  // An empty title becomes the app name here, while title() hands the empty text on to the screen.
  auto showing = toasts->show({adhan.id, adhan.title.empty() ? std::string(kToastAppName) : adhan.title, adhan.body,
                               kToastLaunchArgument});
  co_await std::move(showing);
}

void WindowsAdhanPlaybackHost::togglePause() {
  if (!adhan_) return;
  // The adhan is copied into the action, which therefore keeps its target when a later notice
  // replaces or clears adhan_.
  guarded(QStringLiteral("pause"), [platform = platform_, adhan = *adhan_] { return platform->pauseActiveAdhan(adhan); });
}

void WindowsAdhanPlaybackHost::stop() {
  if (!adhan_) return;
  guarded(QStringLiteral("stop"), [platform = platform_, adhan = *adhan_] { return platform->stopActiveAdhan(adhan); });
}

QString WindowsAdhanPlaybackHost::title() const { return adhan_ ? fromUtf8(adhan_->title) : QString(); }
QString WindowsAdhanPlaybackHost::body() const { return adhan_ ? fromUtf8(adhan_->body) : QString(); }
QString WindowsAdhanPlaybackHost::narrator() const { return hadith_ ? fromUtf8(hadith_->narrator) : QString(); }
QString WindowsAdhanPlaybackHost::arabic() const { return hadith_ ? fromUtf8(hadith_->arabic) : QString(); }
QString WindowsAdhanPlaybackHost::translation() const { return hadith_ ? fromUtf8(hadith_->translation) : QString(); }
QString WindowsAdhanPlaybackHost::source() const {
  return hadith_ ? persianDigits(fromUtf8(hadith_->source)) : QString();
}

int WindowsAdhanPlaybackHost::patternSerial() const { return pattern_ ? int(pattern_->serial()) : 0; }

QVariant WindowsAdhanPlaybackHost::pattern() const {
  if (!pattern_) return {};
  return QVariant::fromValue(AdhanPatternHandle{pattern_});
}

}  // namespace orvanta
