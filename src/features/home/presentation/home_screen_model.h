#pragma once
// The home screen's own state: the current place for the city chip, the
// quiet button, whether the prayer card shows, the occasions sync status
// line, and the refreshes it starts (after the first frame, on a pull, on
// "Try again").
//
//   HomeScreenModel { id: home }
//   Text { text: home.syncMessage; visible: home.syncMessage.length > 0 }
//   onPulled: home.pullToRefresh()       // home.refreshing until it ends
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <vector>

#include "core/state/alive_token.h"
#include "core/state/provider_container.h"

namespace orvanta {

class HomeScreenModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(QString placeName READ placeName NOTIFY changed)
  Q_PROPERTY(bool showPrayerCard READ showPrayerCard NOTIFY changed)
  // The sync line: empty when nothing is to be said.
  Q_PROPERTY(QString syncMessage READ syncMessage NOTIFY changed)
  Q_PROPERTY(bool syncLoading READ syncLoading NOTIFY changed)
  Q_PROPERTY(bool syncFailed READ syncFailed NOTIFY changed)
  // A pull-to-refresh is running.
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
  // "volume_off", "dark_mode" or "notifications_paused".
  Q_PROPERTY(QString quietIcon READ quietIcon NOTIFY changed)
  // 0: the app bar's colour, 1: secondary, 2: error.
  Q_PROPERTY(int quietColorKind READ quietColorKind NOTIFY changed)
  Q_PROPERTY(QString quietTooltip READ quietTooltip NOTIFY changed)
  Q_PROPERTY(bool quietBanner READ quietBanner NOTIFY changed)
  // The playback checks that are not ready: the banner shows while any is
  // missing (never in this build, whose status map is empty).
  Q_PROPERTY(int missingPermissions READ missingPermissions NOTIFY changed)
  // The first missing check's label, and "and n more" for the others.
  Q_PROPERTY(QString permissionsLine READ permissionsLine NOTIFY changed)
  // Set once the window has shown its first frame (at once where the
  // first frame is not waited for, or without the app's state): what the
  // screen does not show at start-up (the drawer, the dialogs, the month
  // pages beside the shown one) is made from then on.
  Q_PROPERTY(bool firstFrameShown READ firstFrameShown NOTIFY firstFrameShownChanged)

 public:
  explicit HomeScreenModel(QObject* parent = nullptr);
  ~HomeScreenModel() override;

  void classBegin() override {}
  void componentComplete() override;
  void bind(state::ProviderContainer& scope);

  QString placeName() const { return placeName_; }
  bool showPrayerCard() const { return showPrayerCard_; }
  QString syncMessage() const { return syncMessage_; }
  bool syncLoading() const { return syncLoading_; }
  bool syncFailed() const { return syncFailed_; }
  bool refreshing() const { return refreshing_; }
  QString quietIcon() const { return quietIcon_; }
  int quietColorKind() const { return quietColorKind_; }
  QString quietTooltip() const { return quietTooltip_; }
  bool quietBanner() const { return quietBanner_; }
  int missingPermissions() const { return missingPermissions_; }
  QString permissionsLine() const { return permissionsLine_; }
  bool firstFrameShown() const { return firstFrameShown_; }

  // Once the first frame is on screen: an occasions refresh, then a weather
  // refresh, neither awaited. Runs once per model.
  Q_INVOKABLE void startRefreshes();
  // A forced occasions refresh; `refreshing` until it completes.
  Q_INVOKABLE void pullToRefresh();
  // "Try again" on the sync line: a refresh without force.
  Q_INVOKABLE void retry();

 signals:
  void changed();
  void firstFrameShownChanged();

 private:
  void rebuild();
  void awaitFirstFrame();
  void showFirstFrame();

  state::ProviderContainer* scope_ = nullptr;
  std::vector<state::Subscription> subscriptions_;
  state::AliveFlag alive_;
  bool started_ = false;
  bool awaitingFirstFrame_ = false;
  bool firstFrameShown_ = false;
  QString placeName_;
  bool showPrayerCard_ = true;
  QString syncMessage_;
  bool syncLoading_ = false;
  bool syncFailed_ = false;
  bool refreshing_ = false;
  QString quietIcon_ = QStringLiteral("volume_off");
  int quietColorKind_ = 0;
  QString quietTooltip_;
  bool quietBanner_ = false;
  int missingPermissions_ = 0;
  QString permissionsLine_;
};

}  // namespace orvanta
