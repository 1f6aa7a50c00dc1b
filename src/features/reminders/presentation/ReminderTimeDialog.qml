import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// The event's time of day, always in 24 hours, on the clock wheels (there
// is no dial time picker in this toolkit). Confirm reports the time;
// Cancel changes nothing.
Dialog {
    id: dialog
    objectName: "reminderTimeDialog"

    property int hour: 9
    property int minute: 0

    signal confirmedTime(int hour, int minute)

    function openAt(startHour, startMinute) {
        hour = startHour
        minute = startMinute
        open()
    }

    modal: true
    anchors.centerIn: parent
    padding: 16
    background: Rectangle { radius: 24; color: Theme.colors.surfaceContainerHigh }

    contentItem: Loader {
        active: dialog.visible
        sourceComponent: ClockWheelPicker {
            objectName: "timeClock"
            hour: dialog.hour
            minute: dialog.minute
            formatNumber: function (n) { return Localization.texts.integer(n) }
            onValueChosen: function (h, m) {
                dialog.hour = h
                dialog.minute = m
            }
        }
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight
        background: Item {}
        spacing: 8
        TextButton {
            objectName: "timeCancel"
            text: Localization.texts.text("reminderDialogCancel")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        TextButton {
            objectName: "timeConfirm"
            text: Localization.texts.text("reminderAlertDialogConfirm")
            onClicked: {
                dialog.close()
                dialog.confirmedTime(dialog.hour, dialog.minute)
            }
        }
    }
}
