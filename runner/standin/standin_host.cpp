#include "runner/standin/standin_host.h"

#include <QCoreApplication>
#include <QDir>

namespace orvanta::runner {
namespace {

std::u16string programAdhanFolder() {
  const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("adhan")) + u'/';
  return folder.toStdU16String();
}

}  // namespace

StandinHost::StandinHost(channels::BinaryMessenger& messenger, std::string versionName, std::int32_t versionCode,
                         std::u16string adhanFolder)
    : tray_(messenger, "ir.velloria/windows_tray"),
      // The version text is shown up to its first "+" (build metadata).
      versionName_(versionName.substr(0, versionName.find('+'))),
      versionCode_(versionCode) {
  tray_.setMethodCallHandler([this](const channels::MethodCall& call, channels::MethodResponder out) {
    if (call.method == "version") {
      return out.success(channels::EncodableMap{{"name", versionName_}, {"code", versionCode_}});
    }
    out.notImplemented();
  });
  timers_ = std::make_unique<QtWindowTimers>([this](unsigned id) {
    if (player_) player_->handleTimer(id);
  });
  player_ = std::make_unique<AdhanPlayer>(PlayerSeams{clock_, localTime_, timers_.get(), sound_, files_},
                                          adhanFolder.empty() ? programAdhanFolder() : std::move(adhanFolder));
  // No window to raise in process: the app's own window is already shown.
  adhan_ = std::make_unique<AdhanChannelHost>(messenger, *player_, std::function<void()>());
}

StandinHost::~StandinHost() {
  tray_.setMethodCallHandler({});
  adhan_.reset();
  player_.reset();
}

}  // namespace orvanta::runner
