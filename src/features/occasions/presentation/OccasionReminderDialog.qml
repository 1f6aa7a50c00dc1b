import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Orvanta

// The alert of a followed occasion: days before it (0..30) on a number wheel
// and the time of day on the clock wheels. Confirm reports the alert; Cancel,
// or closing it otherwise, reports nothing. Open it with openFor().
Dialog {
    id: dialog
    objectName: "occasionReminderDialog"

    property bool editing: false
    property int days: 1
    property int hour: 20
    property int minute: 0

    signal confirmedAlert(int days, int minutes)

    // `alertDays` < 0 opens a new alert (1 day before, 20:00).
    function openFor(alertDays, alertMinutes) {
        editing = alertDays >= 0
        days = editing ? Math.max(0, Math.min(30, alertDays)) : 1
        const minutes = editing ? alertMinutes : 1200
        hour = Math.floor(minutes / 60)
        minute = minutes % 60
        // The wheels read their value once; they are made anew at each opening.
        open()
    }

    parent: T.Overlay.overlay
    modal: true
    // Keys (Escape above all) go to it, not to the page beneath.
    focus: true
    anchors.centerIn: parent
    padding: 16
    title: Localization.texts.text(editing ? "occasionEditReminder" : "occasionAddReminder")
    background: Rectangle { radius: 28; color: Theme.colors.surfaceContainerHigh }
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
                text: Localization.texts.text("occasionDaysBeforeLabel")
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
                    objectName: "occasionDaysWheel"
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
                    objectName: "occasionClock"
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
        padding: 16
        TextButton {
            objectName: "occasionReminderCancel"
            text: Localization.texts.text("occasionDialogCancel")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        FilledButton {
            objectName: "occasionReminderConfirm"
            text: Localization.texts.text("occasionDialogConfirm")
            onClicked: {
                dialog.close()
                dialog.confirmedAlert(dialog.days, dialog.hour * 60 + dialog.minute)
            }
        }
    }
}
