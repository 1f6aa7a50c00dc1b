import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// Edits one alert: days before the event (0..30) on a number wheel and the
// time of day on the clock wheels. Confirm reports the alert; Cancel, or
// closing it otherwise, reports nothing. Open it with openFor().
Dialog {
    id: dialog
    objectName: "eventAlertDialog"

    // -1 for a new alert.
    property int index: -1
    property int days: 0
    property int hour: 8
    property int minute: 0

    signal confirmedAlert(int index, int days, int hour, int minute)

    function openFor(alertIndex, startDays, startHour, startMinute) {
        index = alertIndex
        days = startDays
        hour = startHour
        minute = startMinute
        // The wheels read their value once; they are made anew at each opening.
        open()
    }

    modal: true
    anchors.centerIn: parent
    padding: 16
    title: Localization.texts.text(index < 0 ? "reminderAlertDialogNew" : "reminderAlertDialogEdit")
    background: Rectangle { radius: 24; color: Theme.colors.surfaceContainerHigh }
    header: Text {
        padding: 24
        bottomPadding: 8
        text: dialog.title
        textFormat: Text.PlainText
        font: Theme.text.headlineSmall.font
        color: Theme.colors.onSurface
        horizontalAlignment: Text.AlignLeft
    }

    contentItem: Flickable {
        implicitWidth: 300
        implicitHeight: Math.min(content.implicitHeight, (dialog.parent ? dialog.parent.height : 600) - 200)
        contentHeight: content.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: content
            width: 300
            spacing: 12
            Text {
                Layout.fillWidth: true
                text: Localization.texts.text("reminderAlertDialogHint")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: Theme.text.bodyMedium.font
                color: Theme.colors.onSurfaceVariant
            }
            Loader {
                Layout.alignment: Qt.AlignHCenter
                active: dialog.visible
                sourceComponent: WheelNumberPicker {
                    objectName: "alertDaysWheel"
                    value: dialog.days
                    min: 0
                    max: 30
                    itemExtent: 42
                    visibleItemCount: 3
                    labelBuilder: function (n) { return Localization.texts.integer(n) }
                    onValueChosen: function (v) { dialog.days = v }
                }
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: Theme.colors.outlineVariant }
            Loader {
                Layout.alignment: Qt.AlignHCenter
                active: dialog.visible
                sourceComponent: ClockWheelPicker {
                    objectName: "alertClock"
                    hour: dialog.hour
                    minute: dialog.minute
                    formatNumber: function (n) { return Localization.texts.integer(n) }
                    onValueChosen: function (h, m) {
                        dialog.hour = h
                        dialog.minute = m
                    }
                }
            }
        }
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight
        background: Item {}
        spacing: 8
        TextButton {
            objectName: "alertCancel"
            text: Localization.texts.text("reminderDialogCancel")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        TextButton {
            objectName: "alertConfirm"
            text: Localization.texts.text("reminderAlertDialogConfirm")
            onClicked: {
                dialog.close()
                dialog.confirmedAlert(dialog.index, dialog.days, dialog.hour, dialog.minute)
            }
        }
    }
}
