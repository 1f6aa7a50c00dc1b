#pragma once
// The reliability screen's view of the playback checks, and the settings
// guide of one check with its step-by-step play-through (a step every 2 s on
// the timer service).
//
//   ReliabilityModel { id: model }      // model.checks: [{name, label, ready, highlighted, subtitle, icon}]
//   PermissionGuideModel { id: guide; permission: "battery"; onClosed: sheet.close() }
#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

#include "core/state/alive_token.h"
#include "core/state/provider_container.h"
#include "core/time/timer_service.h"
#include "features/prayer/application/prayer_reliability.h"

namespace orvanta {

class ReliabilityModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(bool loading READ loading NOTIFY changed)  // no status known yet
  Q_PROPERTY(bool hasStatus READ hasStatus NOTIFY changed)  // a non-empty status map
  Q_PROPERTY(QVariantList checks READ checks NOTIFY changed)
  Q_PROPERTY(int done READ done NOTIFY changed)
  Q_PROPERTY(int total READ total NOTIFY changed)
  Q_PROPERTY(QString hint READ hint NOTIFY changed)
  Q_PROPERTY(QString countText READ countText NOTIFY changed)
  Q_PROPERTY(bool showReport READ showReport NOTIFY changed)
  Q_PROPERTY(QVariantMap status READ status NOTIFY changed)
  // The report of recent playbacks (shown with showReport): the next
  // scheduled event's time, and [{played, title, reason, time}].
  Q_PROPERTY(QString reportNext READ reportNext NOTIFY changed)
  Q_PROPERTY(QVariantList reportRows READ reportRows NOTIFY changed)

 public:
  explicit ReliabilityModel(QObject* parent = nullptr);
  ~ReliabilityModel() override;
  void classBegin() override {}
  void componentComplete() override;

  bool loading() const { return loading_; }
  bool hasStatus() const { return !status_.isEmpty(); }
  QVariantList checks() const { return checks_; }
  int done() const { return done_; }
  int total() const { return int(checks_.size()); }
  QString hint() const;
  QString countText() const;
  bool showReport() const { return status_.contains(QStringLiteral("playbackHistory")); }
  QVariantMap status() const { return status_; }
  QString reportNext() const { return reportNext_; }
  QVariantList reportRows() const { return reportRows_; }

  // Binds to a status map given by a test instead of the platform's.
  Q_INVOKABLE void useStatus(const QVariantMap& status);
  Q_INVOKABLE void testAlert();
  Q_INVOKABLE void recheck();
  // The screen was opened right after a city was chosen: once the status
  // map is known, a notification permission that is missing opens its guide
  // in setup mode (guideRequested).
  Q_INVOKABLE void startSetup();

 signals:
  void changed();
  void message(const QString& text);
  void guideRequested(const QString& permission, bool setup);

 private:
  void rebuild();
  void continueSetup();
  QString text(const char* key) const;

  state::ProviderContainer* scope_ = nullptr;
  std::vector<state::Subscription> subscriptions_;
  state::AliveFlag alive_;
  QVariantMap status_;
  bool fixedStatus_ = false;
  bool loading_ = true;
  QVariantList checks_;
  int done_ = 0;
  QString reportNext_;
  QVariantList reportRows_;
  // startSetup() waits for the status map.
  bool setupPending_ = false;
};

class PermissionGuideModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(QString permission READ permission WRITE setPermission NOTIFY changed)
  // The status map the steps depend on (device family, API level).
  Q_PROPERTY(QVariantMap status READ status WRITE setStatus NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString explanation READ explanation NOTIFY changed)
  Q_PROPERTY(int count READ count NOTIFY changed)
  Q_PROPERTY(int index READ index NOTIFY changed)
  Q_PROPERTY(QString counterText READ counterText NOTIFY changed)
  Q_PROPERTY(QVariantMap step READ step NOTIFY changed)  // {action, option, screen, instruction}
  Q_PROPERTY(bool playing READ playing NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(bool unavailable READ unavailable NOTIFY changed)
  Q_PROPERTY(bool manual READ manual NOTIFY changed)
  // Opened by the setup that follows the choice of a city: a granted (or
  // asked-for) notification permission closes the guide.
  Q_PROPERTY(bool setup READ setup WRITE setSetup NOTIFY changed)

 public:
  static constexpr auto kStepInterval = std::chrono::seconds(2);

  explicit PermissionGuideModel(QObject* parent = nullptr);
  ~PermissionGuideModel() override;
  void classBegin() override {}
  void componentComplete() override;

  QString permission() const;
  void setPermission(const QString& name);
  QVariantMap status() const { return status_; }
  void setStatus(const QVariantMap& value) {
    status_ = value;
    rebuildSteps();
  }
  QString title() const;
  QString explanation() const;
  int count() const { return int(steps_.size()); }
  int index() const { return index_; }
  QString counterText() const;
  QVariantMap step() const;
  bool playing() const { return timer_.isActive(); }
  bool busy() const { return busy_; }
  bool unavailable() const { return unavailable_; }
  bool manual() const { return isManualCheck(permission_); }
  bool setup() const { return setup_; }
  void setSetup(bool value) {
    setup_ = value;
    emit changed();
  }

  Q_INVOKABLE void goTo(int index);
  Q_INVOKABLE void togglePlay();
  // The guide's settings action. For a missing notification permission on a
  // system that asks for it (API level 33 or more, or unknown), the first
  // press while the screen lives asks the notification service; a grant
  // replans the prayer notifications, and a grant or the setup closes the
  // guide. Otherwise it opens the phone's settings page, which this build
  // never can: the guide then stays with its notice. The status is read
  // again afterwards either way.
  Q_INVOKABLE void openSettings();
  Q_INVOKABLE void markReviewed();
  // The sheet closes: the play-through stops.
  Q_INVOKABLE void stop();

 signals:
  void changed();
  void closeRequested();

 private:
  void rebuildSteps();
  // The settings action's answer: true closes the guide (a manual check
  // stays open for its confirmation), false shows the notice.
  void answerSettings(bool opened);
  QString text(const char* key) const;

  state::ProviderContainer* scope_ = nullptr;
  state::AliveFlag alive_;
  PrayerPermission permission_ = PrayerPermission::notifications;
  bool setup_ = false;
  // The guide lives with its screen: the permission is asked for once per screen.
  bool notificationsRequested_ = false;
  // Counts the closings, so that an answer arriving after one is dropped.
  int closings_ = 0;
  QVariantMap status_;
  std::vector<GuideStep> steps_;
  int index_ = 0;
  bool busy_ = false;
  bool unavailable_ = false;
  TimerHandle timer_;
};

}  // namespace orvanta
