/*
 * Gives QML the look of a shift kind passed as a plain int: its colours for light or dark, an icon
 * name and the name of a theme colour role. Each method first maps the number to a valid kind.
 */
#include "features/work_shift/presentation/work_shift_style_object.h"

#include "features/work_shift/presentation/work_shift_display.h"

namespace orvanta {

namespace {

// Numbers outside 0 to 3 count as rest, so -1, the month table's value for a day without a shift,
// gets the rest look.
WorkShiftKind kindOf(int kind) {
  return kind >= 0 && kind <= 3 ? static_cast<WorkShiftKind>(kind) : WorkShiftKind::rest;
}

}  // namespace

QColor WorkShiftStyleObject::background(int kind, bool dark) const {
  return QColor::fromRgba(workShiftColors(kindOf(kind), dark).background);
}

QColor WorkShiftStyleObject::foreground(int kind, bool dark) const {
  return QColor::fromRgba(workShiftColors(kindOf(kind), dark).foreground);
}

QString WorkShiftStyleObject::icon(int kind) const {
  switch (kindOf(kind)) {
    case WorkShiftKind::day: return QStringLiteral("wb_sunny");
    case WorkShiftKind::evening: return QStringLiteral("wb_twilight");
    case WorkShiftKind::night: return QStringLiteral("nightlight");
    case WorkShiftKind::rest: return QStringLiteral("bedtime");
  }
  // Not reached for the four kinds; it gives the function a return value after a switch without a
  // default.
  return {};
}

QString WorkShiftStyleObject::markRole(int kind) const {
  switch (workShiftInitialRole(kindOf(kind))) {
    case WorkShiftMarkRole::primary: return QStringLiteral("primary");
    case WorkShiftMarkRole::tertiary: return QStringLiteral("tertiary");
    case WorkShiftMarkRole::secondary: return QStringLiteral("secondary");
    case WorkShiftMarkRole::onSurfaceVariant: return QStringLiteral("onSurfaceVariant");
  }
  return {};
}

}  // namespace orvanta
