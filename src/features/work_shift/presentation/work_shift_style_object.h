#pragma once
// The kind colours and icons for QML, from the one table of
// work_shift_display:
//
//   color: WorkShiftStyle.background(kind, Theme.dark)
#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvanta {

class WorkShiftStyleObject : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(WorkShiftStyle)
  QML_SINGLETON

 public:
  using QObject::QObject;

  // `kind` is a WorkShiftKind; anything else gives the rest colours.
  Q_INVOKABLE QColor background(int kind, bool dark) const;
  Q_INVOKABLE QColor foreground(int kind, bool dark) const;
  // A Material icon name; the chip draws the off kind's outlined moon itself
  // (the font has it only filled, like the night crescent).
  Q_INVOKABLE QString icon(int kind) const;
  // "primary", "tertiary", "secondary" or "onSurfaceVariant": the theme
  // colour of a day cell's mark.
  Q_INVOKABLE QString markRole(int kind) const;
};

}  // namespace orvanta
