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

  // Binds to a status map given by a test instead of the platform's.
  Q_INVOKABLE void useStatus(const QVariantMap& status);
  Q_INVOKABLE void testAlert();
  Q_INVOKABLE void recheck();

 signals:
  void changed();
  void message(const QString& text);

 private:
  void rebuild();
  QString text(const char* key) const;

  state::ProviderContainer* scope_ = nullptr;
  std::vector<state::Subscription> subscriptions_;
  state::AliveFlag alive_;
  QVariantMap status_;
  bool fixedStatus_ = false;
  bool loading_ = true;
  QVariantList checks_;
  int done_ = 0;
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

  Q_INVOKABLE void goTo(int index);
  Q_INVOKABLE void togglePlay();
  // Opens the phone's settings: never possible in this build.
  Q_INVOKABLE void openSettings();
  Q_INVOKABLE void markReviewed();
  // The sheet closes: the play-through stops.
  Q_INVOKABLE void stop();

 signals:
  void changed();
  void closeRequested();

 private:
  void rebuildSteps();
  QString text(const char* key) const;

  state::ProviderContainer* scope_ = nullptr;
  state::AliveFlag alive_;
  PrayerPermission permission_ = PrayerPermission::notifications;
  QVariantMap status_;
  std::vector<GuideStep> steps_;
  int index_ = 0;
  bool busy_ = false;
  bool unavailable_ = false;
  TimerHandle timer_;
};

}  // namespace orvanta
