#pragma once
// What one home-widget preview card shows, for QML: the configuration's
// kind, colours and sizes and every value derived from the snapshot at the
// moment of `show`. The gallery and the configuration page own these models
// and call `show` again when their inputs change; the card holds no state.
//
//   HomeWidgetPreview { preview: gallery.previews[0] }   // in QML
//   model.show(config, snapshot, AppLanguage::english, now, CalendarSystem::persian, converter);
#include <memory>
#include <vector>

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <nlohmann/json_fwd.hpp>

#include "core/calendar/calendar_system.h"
#include "core/l10n/app_language.h"
#include "core/prayer/instant.h"
#include "features/home_widgets/domain/home_widget_config.h"
#include "features/home_widgets/presentation/widget_preview_content.h"

namespace orvanta {

class CalendarConverter;

class HomeWidgetPreviewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the widget pages")
  // The configuration.
  Q_PROPERTY(QString kind MEMBER kind_ NOTIFY changed)
  Q_PROPERTY(QString kindTitle MEMBER kindTitle_ NOTIFY changed)
  Q_PROPERTY(bool airQuality MEMBER airQuality_ NOTIFY changed)
  Q_PROPERTY(double kindScale MEMBER kindScale_ NOTIFY changed)
  Q_PROPERTY(double fontScale MEMBER fontScale_ NOTIFY changed)
  Q_PROPERTY(double dayNumberScale MEMBER dayNumberScale_ NOTIFY changed)
  Q_PROPERTY(double prayerTimeScale MEMBER prayerTimeScale_ NOTIFY changed)
  Q_PROPERTY(double opacity MEMBER opacity_ NOTIFY changed)
  Q_PROPERTY(bool showClock MEMBER showClock_ NOTIFY changed)
  Q_PROPERTY(bool feelsLike MEMBER feelsLike_ NOTIFY changed)
  Q_PROPERTY(bool showOccasions MEMBER showOccasions_ NOTIFY changed)
  Q_PROPERTY(bool showMoon MEMBER showMoon_ NOTIFY changed)
  Q_PROPERTY(bool headerDate MEMBER headerDate_ NOTIFY changed)
  Q_PROPERTY(bool showDate MEMBER showDate_ NOTIFY changed)
  // The palette's colours.
  Q_PROPERTY(QColor gradientStart MEMBER gradientStart_ NOTIFY changed)
  Q_PROPERTY(QColor gradientMiddle MEMBER gradientMiddle_ NOTIFY changed)
  Q_PROPERTY(QColor gradientEnd MEMBER gradientEnd_ NOTIFY changed)
  Q_PROPERTY(QColor foreground MEMBER foreground_ NOTIFY changed)
  Q_PROPERTY(QColor muted MEMBER muted_ NOTIFY changed)
  Q_PROPERTY(QColor accent MEMBER accent_ NOTIFY changed)
  Q_PROPERTY(QColor countdown MEMBER countdown_ NOTIFY changed)
  Q_PROPERTY(QColor chipBackground MEMBER chipBackground_ NOTIFY changed)
  Q_PROPERTY(QColor toolDisc MEMBER toolDisc_ NOTIFY changed)
  Q_PROPERTY(QColor border MEMBER border_ NOTIFY changed)
  Q_PROPERTY(QColor shadow MEMBER shadow_ NOTIFY changed)
  // Left to right only for English (the air-quality previews follow it).
  Q_PROPERTY(bool rightToLeft MEMBER rightToLeft_ NOTIFY changed)
  // The widget labels of the language, by key.
  Q_PROPERTY(QVariantMap labels MEMBER labels_ NOTIFY changed)
  // Derived from the snapshot.
  Q_PROPERTY(QString clock MEMBER clock_ NOTIFY changed)
  Q_PROPERTY(QString title MEMBER title_ NOTIFY changed)
  Q_PROPERTY(QString shortTitle MEMBER shortTitle_ NOTIFY changed)
  Q_PROPERTY(QString location MEMBER location_ NOTIFY changed)
  Q_PROPERTY(QString temperature MEMBER temperature_ NOTIFY changed)
  Q_PROPERTY(QString weatherIcon MEMBER weatherIcon_ NOTIFY changed)
  Q_PROPERTY(QString weatherLabel MEMBER weatherLabel_ NOTIFY changed)
  Q_PROPERTY(QString datesLine MEMBER datesLine_ NOTIFY changed)
  // The occasion and event lines joined by line breaks; empty for none.
  Q_PROPERTY(QString occasionText MEMBER occasionText_ NOTIFY changed)
  Q_PROPERTY(bool hasNextPrayer MEMBER hasNextPrayer_ NOTIFY changed)
  Q_PROPERTY(QString chipText MEMBER chipText_ NOTIFY changed)
  Q_PROPERTY(double chipProgress MEMBER chipProgress_ NOTIFY changed)
  Q_PROPERTY(QString remaining MEMBER remaining_ NOTIFY changed)
  Q_PROPERTY(QString caption MEMBER caption_ NOTIFY changed)
  Q_PROPERTY(double glanceProgress MEMBER glanceProgress_ NOTIFY changed)
  // {name, time, next} per prayer of today's row.
  Q_PROPERTY(QVariantList prayerRow MEMBER prayerRow_ NOTIFY changed)
  Q_PROPERTY(QString otherDates MEMBER otherDates_ NOTIFY changed)
  Q_PROPERTY(QStringList weekdays MEMBER weekdays_ NOTIFY changed)
  Q_PROPERTY(QStringList monthCells MEMBER monthCells_ NOTIFY changed)
  Q_PROPERTY(int todayCell MEMBER todayCell_ NOTIFY changed)
  Q_PROPERTY(int monthRows MEMBER monthRows_ NOTIFY changed)
  // {label, value, icon} for today and tomorrow.
  Q_PROPERTY(QVariantList outlook MEMBER outlook_ NOTIFY changed)
  // {icon, caption, dayNumber} per chart point.
  Q_PROPERTY(QVariantList chartCaptions MEMBER chartCaptions_ NOTIFY changed)
  // The air-quality previews: the city, the header value, the seven bars
  // ({value, text, day}) and the three gauges ({label, value, text}).
  Q_PROPERTY(QString airCity MEMBER airCity_ NOTIFY changed)
  Q_PROPERTY(QString airNowText MEMBER airNowText_ NOTIFY changed)
  Q_PROPERTY(QVariantList airBars MEMBER airBars_ NOTIFY changed)
  Q_PROPERTY(QVariantList airGauges MEMBER airGauges_ NOTIFY changed)

 public:
  explicit HomeWidgetPreviewModel(QObject* parent = nullptr);
  ~HomeWidgetPreviewModel() override;

  // `snapshot` may be null while it loads.
  void show(const HomeWidgetConfig& config, const std::shared_ptr<const nlohmann::ordered_json>& snapshot,
            AppLanguage language, Instant now, CalendarSystem primaryCalendar, const CalendarConverter& converter);

  const HomeWidgetConfig& config() const { return config_; }
  const WidgetPreviewContent& content() const { return content_; }
  const std::vector<WidgetChartPoint>& chart() const { return content_.chart; }

  // The left edge of hourly caption i of the chart across `width`.
  Q_INVOKABLE double hourlyCaptionLeft(int index, double width, bool rightToLeft) const;

 signals:
  void changed();

 private:
  HomeWidgetConfig config_;
  WidgetPreviewContent content_;

  QString kind_;
  QString kindTitle_;
  bool airQuality_ = false;
  double kindScale_ = 1;
  double fontScale_ = 1;
  double dayNumberScale_ = 1;
  double prayerTimeScale_ = 1;
  double opacity_ = 0.6;
  bool showClock_ = true;
  bool feelsLike_ = false;
  bool showOccasions_ = false;
  bool showMoon_ = false;
  bool headerDate_ = true;
  bool showDate_ = false;
  QColor gradientStart_;
  QColor gradientMiddle_;
  QColor gradientEnd_;
  QColor foreground_;
  QColor muted_;
  QColor accent_;
  QColor countdown_;
  QColor chipBackground_;
  QColor toolDisc_;
  QColor border_;
  QColor shadow_;
  bool rightToLeft_ = true;
  QVariantMap labels_;
  QString clock_;
  QString title_;
  QString shortTitle_;
  QString location_;
  QString temperature_;
  QString weatherIcon_;
  QString weatherLabel_;
  QString datesLine_;
  QString occasionText_;
  bool hasNextPrayer_ = false;
  QString chipText_;
  double chipProgress_ = 0;
  QString remaining_;
  QString caption_;
  double glanceProgress_ = 0;
  QVariantList prayerRow_;
  QString otherDates_;
  QStringList weekdays_;
  QStringList monthCells_;
  int todayCell_ = -1;
  int monthRows_ = 0;
  QVariantList outlook_;
  QVariantList chartCaptions_;
  QString airCity_;
  QString airNowText_;
  QVariantList airBars_;
  QVariantList airGauges_;
};

}  // namespace orvanta
