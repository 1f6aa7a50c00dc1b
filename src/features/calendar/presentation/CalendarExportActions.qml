import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// The calendar file row of an occasion's sheet and of a personal event's
// editor: one button that shares the day as "Orvanta.ics".
//
//   CalendarExportActions { exportValue: details.exportValue; onFailed: (text) => snack.show(text) }
Flow {
    id: actions
    objectName: "calendarExportActions"

    // {uid, title, description, start, allDay}.
    property var exportValue: ({})

    // The share did not happen; `text` is the message to show.
    signal failed(string text)

    spacing: 8

    CalendarExportModel {
        id: exporter
        onFailed: actions.failed(Localization.texts.text("calendarShareFailed"))
    }

    TextButton {
        id: shareButton
        objectName: "calendarShareFile"
        text: Localization.texts.text("calendarShareFile")
        leftPadding: 12
        rightPadding: 16
        contentItem: Row {
            spacing: 8
            AppIcon { name: "share"; size: 18; color: Theme.colors.primary; anchors.verticalCenter: parent.verticalCenter }
            Text {
                text: shareButton.text
                textFormat: Text.PlainText
                font: shareButton.font
                color: Theme.colors.primary
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        onClicked: {
            const origin = shareButton.mapToItem(null, 0, 0)
            exporter.share(actions.exportValue, origin.x, origin.y, shareButton.width, shareButton.height)
        }
    }
}
