#pragma once
// The details sheet of one occasion on one day: what it shows and the
// writes it makes (follow, set or remove the alert, show the day in the main
// calendar). The follow switch and the alert row follow the stored
// preference, so a change made here shows at once.
//
//   OccasionDetailsModel { id: details; occasion: entry.occasion; dayKey: row.dayKey; dark: Theme.dark }
//   Switch { checked: details.followed; onToggled: details.setFollowed(checked) }
#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <vector>

#include "core/state/provider_container.h"
#include "features/occasions/domain/occasion.h"

namespace orvanta {

class OccasionDetailsModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  // The occasion's handle (from a table entry or a search result).
  Q_PROPERTY(QVariant occasion READ occasion WRITE setOccasion NOTIFY changed)
  Q_PROPERTY(QString dayKey READ dayKey WRITE setDayKey NOTIFY changed)
  Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY changed)
  Q_PROPERTY(bool valid READ valid NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QVariantMap look READ look NOTIFY changed)
  // Empty when there is none to show.
  Q_PROPERTY(QString description READ description NOTIFY changed)
  Q_PROPERTY(QString dateLine READ dateLine NOTIFY changed)
  // False for id 0: no follow switch, no alert.
  Q_PROPERTY(bool followable READ followable NOTIFY changed)
  Q_PROPERTY(bool followed READ followed NOTIFY changed)
  Q_PROPERTY(bool hasAlert READ hasAlert NOTIFY changed)
  Q_PROPERTY(int alertDays READ alertDays NOTIFY changed)
  Q_PROPERTY(int alertMinutes READ alertMinutes NOTIFY changed)
  Q_PROPERTY(QString alertTitle READ alertTitle NOTIFY changed)
  Q_PROPERTY(QString alertTime READ alertTime NOTIFY changed)
  // {uid, title, description, start, allDay} for CalendarExportActions.
  Q_PROPERTY(QVariantMap exportValue READ exportValue NOTIFY changed)

 public:
  explicit OccasionDetailsModel(QObject* parent = nullptr);
  ~OccasionDetailsModel() override;

  void classBegin() override {}
  void componentComplete() override;
  void bind(state::ProviderContainer& scope);

  QVariant occasion() const;
  void setOccasion(const QVariant& handle);
  QString dayKey() const { return dayKey_; }
  void setDayKey(const QString& key);
  bool dark() const { return dark_; }
  void setDark(bool dark);
  bool valid() const { return valid_; }
  QString title() const { return title_; }
  QVariantMap look() const { return look_; }
  QString description() const { return description_; }
  QString dateLine() const { return dateLine_; }
  bool followable() const { return followable_; }
  bool followed() const { return followed_; }
  bool hasAlert() const { return hasAlert_; }
  int alertDays() const { return alertDays_; }
  int alertMinutes() const { return alertMinutes_; }
  QString alertTitle() const { return alertTitle_; }
  QString alertTime() const { return alertTime_; }
  QVariantMap exportValue() const { return exportValue_; }

  Q_INVOKABLE bool setFollowed(bool followed);
  // 0..30 days before, minutes after midnight.
  Q_INVOKABLE bool setAlert(int daysBefore, int minutes);
  Q_INVOKABLE bool removeAlert();
  // The main calendar shows the day's month (in its own calendar) with the
  // day selected.
  Q_INVOKABLE void showDayInCalendar();

 signals:
  void changed();

 private:
  void rebuild();

  state::ProviderContainer* scope_ = nullptr;
  std::vector<state::Subscription> subscriptions_;
  bool complete_ = false;
  OccasionRef occasion_;
  QString dayKey_;
  bool dark_ = false;
  bool valid_ = false;
  QString title_;
  QVariantMap look_;
  QString description_;
  QString dateLine_;
  bool followable_ = false;
  bool followed_ = false;
  bool hasAlert_ = false;
  int alertDays_ = 1;
  int alertMinutes_ = 1200;
  QString alertTitle_;
  QString alertTime_;
  QVariantMap exportValue_;
};

}  // namespace orvanta
