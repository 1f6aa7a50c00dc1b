#pragma once
// Shares one day's occasion or personal event as the calendar file
// "Orvanta.ics" ("text/calendar") through the share service.
//
//   CalendarExportModel { id: exporter; onFailed: snack.show(…) }
//   onClicked: exporter.share(exportValue, x, y, width, height)
//
// `exportValue` is {uid, title, description, start, allDay}; `start` is an
// ISO-8601 instant text (an all-day event's day at UTC midnight).
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "features/calendar/domain/calendar_export.h"

namespace orvanta {

class CalendarExportModel : public QObject {
  Q_OBJECT
  QML_ELEMENT

 public:
  static constexpr const char* kFileName = "Orvanta.ics";
  static constexpr const char* kMimeType = "text/calendar";

  explicit CalendarExportModel(QObject* parent = nullptr);

  // Ends in shared(), or failed() (a value that is not an export, or the
  // share service failed), or neither when the user cancelled the save
  // dialog; possibly after this call returns. The rectangle is the button's,
  // in the window.
  Q_INVOKABLE void share(const QVariantMap& exportValue, qreal x, qreal y, qreal width, qreal height);

  // Nothing when the map lacks a uid or a readable start.
  static std::optional<CalendarExport> exportOf(const QVariantMap& value);

 signals:
  void shared();
  void failed();
};

}  // namespace orvanta
