import QtQuick
import QtQuick.Controls.Basic
import Orvanta

// Lets the user choose which of the device's calendars feed the day's
// events. Nothing shows it in this build (its host line stays hidden).
//
//   DeviceCalendarButton { onMessage: (text) => snack.show(text) }
TextButton {
    id: button
    objectName: "deviceCalendarButton"

    readonly property alias model: device
    readonly property alias dialog: dialog

    signal message(string text)

    text: Localization.texts.text("deviceCalendarsTitle")
    enabled: !device.busy
    contentItem: Row {
        spacing: 8
        AppIcon {
            name: "calendar_month"
            size: 18
            color: label.color
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: label
            width: Math.min(implicitWidth, button.availableWidth - 26)
            text: button.text
            textFormat: Text.PlainText
            font: button.font
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 8
            maximumLineCount: 1
            color: Theme.colors.onPrimaryContainer
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    onClicked: device.select()

    DeviceCalendarModel {
        id: device
        onMessage: (text) => button.message(text)
        onChooseRequested: (calendars, selected) => dialog.openWith(calendars, selected)
    }

    DeviceCalendarDialog {
        id: dialog
        onSaved: (ticked) => device.save(ticked)
    }
}
