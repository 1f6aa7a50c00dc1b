#pragma once
// The today card's texts for the shown day (the selected day, else today):
// the day label, the day in the primary calendar and the others, and the
// occasion lines with each title's colours. Sharing builds the day's text and
// hands it to the share service.
//
//   TodayCardModel { id: today; dark: Theme.dark; onSurface: Theme.colors.onSurface
//                    onShareFailed: snack.show(Localization.texts.text("todayShareFailed")) }
//   Text { text: today.dayLabel }
//   Repeater { model: today.lines; delegate: … modelData.title … }
//
// `lines` holds maps with: title, holiday, holidayTag, description,
// occasionId (-1 for the Friday line and continuing holidays), occasion (its
// handle, for the details sheet), styled (a
// title box or colour of its own), fill, textColor, bold, moodIcon (empty or
// a Material icon name), moodTooltip, iconColor, accessibleLabel.
#include <QColor>
#include <QObject>
#include <QQmlParserStatus>
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

#include "core/state/provider_container.h"

namespace orvanta {

class TodayCardModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
  Q_PROPERTY(QColor onSurface READ onSurface WRITE setOnSurface NOTIFY darkChanged)
  Q_PROPERTY(QString dayKey READ dayKey NOTIFY changed)
  Q_PROPERTY(QString dayLabel READ dayLabel NOTIFY changed)
  Q_PROPERTY(bool isToday READ isToday NOTIFY changed)
  Q_PROPERTY(QString dayNumber READ dayNumber NOTIFY changed)
  Q_PROPERTY(QString weekday READ weekday NOTIFY changed)
  Q_PROPERTY(QString monthYear READ monthYear NOTIFY changed)
  Q_PROPERTY(QString primaryAccessible READ primaryAccessible NOTIFY changed)
  Q_PROPERTY(bool primaryIsHijri READ primaryIsHijri NOTIFY changed)
  Q_PROPERTY(double dayNumberScale READ dayNumberScale NOTIFY changed)
  // Maps with name, date and hijri (the lunar row carries the calculation
  // button); empty when the other calendars are hidden.
  Q_PROPERTY(QVariantList secondary READ secondary NOTIFY changed)
  Q_PROPERTY(QVariantList lines READ lines NOTIFY changed)
  Q_PROPERTY(bool noOccasions READ noOccasions NOTIFY changed)
  // The shown day's personal events: maps with id, title, time, color and
  // opacity (0.4 for a disabled event).
  Q_PROPERTY(QVariantList events READ events NOTIFY changed)
  // The rota's shift of the shown day (a WorkShiftKind), −1 for none, and
  // its label.
  Q_PROPERTY(int shiftKind READ shiftKind NOTIFY changed)
  Q_PROPERTY(QString shiftLabel READ shiftLabel NOTIFY changed)

 public:
  explicit TodayCardModel(QObject* parent = nullptr);
  ~TodayCardModel() override;

  void classBegin() override {}
  void componentComplete() override;
  void bind(state::ProviderContainer& scope);

  bool dark() const { return dark_; }
  void setDark(bool dark);
  QColor onSurface() const { return onSurface_; }
  void setOnSurface(const QColor& color);
  QString dayKey() const { return dayKey_; }
  QString dayLabel() const { return dayLabel_; }
  bool isToday() const { return isToday_; }
  QString dayNumber() const { return dayNumber_; }
  QString weekday() const { return weekday_; }
  QString monthYear() const { return monthYear_; }
  QString primaryAccessible() const { return primaryAccessible_; }
  bool primaryIsHijri() const { return primaryIsHijri_; }
  double dayNumberScale() const { return dayNumberScale_; }
  QVariantList secondary() const { return secondary_; }
  QVariantList lines() const { return lines_; }
  bool noOccasions() const { return noOccasions_; }
  QVariantList events() const { return events_; }
  int shiftKind() const { return shiftKind_; }
  QString shiftLabel() const { return shiftLabel_; }

  // Shares the shown day's text, anchored at the button's rectangle; false
  // (and shareFailed) when it could not be shared.
  Q_INVOKABLE bool share(qreal x, qreal y, qreal width, qreal height);
  // The editor of an event for its occurrence on the shown day.
  Q_INVOKABLE QString eventRoute(const QString& id) const;
  // A new event on the shown day.
  Q_INVOKABLE QString newEventRoute() const;

 signals:
  void changed();
  void darkChanged();
  void shareFailed();

 private:
  void rebuild();

  state::ProviderContainer* scope_ = nullptr;
  std::vector<state::Subscription> subscriptions_;
  bool dark_ = false;
  QColor onSurface_ = QColor(0xFF1B1C1C);
  QString dayKey_;
  QString dayLabel_;
  bool isToday_ = true;
  QString dayNumber_;
  QString weekday_;
  QString monthYear_;
  QString primaryAccessible_;
  bool primaryIsHijri_ = false;
  double dayNumberScale_ = 1;
  QVariantList secondary_;
  QVariantList lines_;
  bool noOccasions_ = true;
  QVariantList events_;
  int shiftKind_ = -1;
  QString shiftLabel_;
};

}  // namespace orvanta
