#pragma once
// Choosing which system calendars feed the day's events: asks for read
// access, lists the calendars through the device-calendar channel, and
// stores the ids ticked in the dialog (only ids of calendars still listed).
//
//   DeviceCalendarModel { id: device; onMessage: (text) => snack.show(text)
//                         onChooseRequested: (calendars, selected) => dialog.openWith(calendars, selected) }
//   dialog.onSaved: (ticked) => device.save(ticked)
//
// Any failure of the channel (this build's host has no calendar service)
// ends in one message and leaves the stored selection as it was.
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "core/state/alive_token.h"

namespace orvanta {

class DeviceCalendarModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

 public:
  explicit DeviceCalendarModel(QObject* parent = nullptr);

  bool busy() const { return busy_; }
  // Runs the whole choice up to the dialog; a second press while it runs
  // does nothing.
  Q_INVOKABLE void select();
  // Stores the ticked ids that belong to the calendars the dialog listed.
  Q_INVOKABLE bool save(const QStringList& ticked);

 signals:
  void busyChanged();
  // Each calendar as {account, id, name}, in the order received; `selected`
  // is the stored selection.
  void chooseRequested(const QVariantList& calendars, const QStringList& selected);
  void message(const QString& text);

 private:
  void setBusy(bool busy);
  void say(const char* key);

  state::AliveFlag alive_;
  bool busy_ = false;
  QStringList shownIds_;
};

}  // namespace orvanta
