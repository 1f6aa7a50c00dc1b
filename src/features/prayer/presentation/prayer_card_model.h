#pragma once
// The prayer times card over today's times: the title, the interval line,
// the eight tiles and the footer. It redraws every 30 seconds on the timer
// service (and when its inputs change), so the countdown and the lit tile
// follow the clock.
//
//   PrayerCardModel { id: prayer }
//   Text { text: prayer.untilText; visible: prayer.hasInterval }
//   Repeater { model: prayer.tiles; delegate: PrayerTimeTile { … modelData.time … } }
//
// `tiles` holds maps with prayer (its key), name, time, next, adjusted,
// adhanOn and accessibleLabel.
#include <QColor>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

#include "core/state/provider_container.h"
#include "core/design_system/app_palette.h"
#include "core/time/timer_service.h"

namespace orvanta {

class PrayerCardModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(bool hasInterval READ hasInterval NOTIFY changed)
  Q_PROPERTY(QString untilText READ untilText NOTIFY changed)
  Q_PROPERTY(QString sinceText READ sinceText NOTIFY changed)
  // −1 when there is no bar.
  Q_PROPERTY(double fraction READ fraction NOTIFY changed)
  Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
  Q_PROPERTY(QString footer READ footer NOTIFY changed)
  Q_PROPERTY(QColor infoColor READ infoColor NOTIFY changed)
  // Black or white, whichever reads on the info colour.
  Q_PROPERTY(QColor onInfoColor READ onInfoColor NOTIFY changed)
  Q_PROPERTY(QColor markerColor READ markerColor NOTIFY changed)
  Q_PROPERTY(double timeScale READ timeScale NOTIFY changed)
  Q_PROPERTY(QString monthlyTooltip READ monthlyTooltip NOTIFY changed)
  Q_PROPERTY(QString settingsTooltip READ settingsTooltip NOTIFY changed)
  // How many times the card was worked out (tests of the 30 s redraw).
  Q_PROPERTY(int redraws READ redraws NOTIFY changed)

 public:
  static constexpr std::chrono::seconds kRedrawInterval{30};

  explicit PrayerCardModel(QObject* parent = nullptr);
  ~PrayerCardModel() override;

  void classBegin() override {}
  void componentComplete() override;
  void bind(state::ProviderContainer& scope);

  QString title() const { return title_; }
  bool hasInterval() const { return !untilText_.isEmpty(); }
  QString untilText() const { return untilText_; }
  QString sinceText() const { return sinceText_; }
  double fraction() const { return fraction_; }
  QVariantList tiles() const { return tiles_; }
  QString footer() const { return footer_; }
  QColor infoColor() const { return infoColor_; }
  QColor onInfoColor() const { return onInfoColor_; }
  QColor markerColor() const { return markerColor_; }
  double timeScale() const { return timeScale_; }
  QString monthlyTooltip() const { return monthlyTooltip_; }
  QString settingsTooltip() const { return settingsTooltip_; }
  int redraws() const { return redraws_; }

 signals:
  void changed();

 private:
  void rebuild();

  state::ProviderContainer* scope_ = nullptr;
  std::vector<state::Subscription> subscriptions_;
  TimerHandle timer_;
  QString title_;
  QString untilText_;
  QString sinceText_;
  double fraction_ = -1;
  QVariantList tiles_;
  QString footer_;
  QColor infoColor_;
  QColor onInfoColor_;
  QColor markerColor_;
  double timeScale_ = 1;
  QString monthlyTooltip_;
  QString settingsTooltip_;
  int redraws_ = 0;
};

// The marker of a tile whose adhan is on, by the application palette.
std::uint32_t adhanMarkerColor(AppPaletteId palette);

}  // namespace orvanta
