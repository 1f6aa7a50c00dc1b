import QtQuick

// STAND-IN until the calendar export row exists: it would offer `exportValue`
// ({uid, title, description, start, allDay}) as a calendar file. Shows
// nothing. Replace it with the export actions.
Item {
    property var exportValue: ({})
    visible: false
    implicitHeight: 0
}
