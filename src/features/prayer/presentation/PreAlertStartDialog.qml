import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// "Start warning": a wheel of the pre-alert starts (Off, 5 … 60 minutes).
// Confirm reports the chosen minutes; Cancel, a tap outside or Escape report
// nothing. Open it with openAt(the stored start's index).
Dialog {
    id: dialog
    objectName: "preAlertStartDialog"

    property var labels: []
    property int index: 0
    signal chosen(int index)

    function openAt(startIndex) {
        index = startIndex
        // The wheel reads its value once; it is made anew at each opening.
        open()
    }

    modal: true
    anchors.centerIn: parent
    padding: 16
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    title: Localization.texts.text("prayerAlertStartRow")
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

    contentItem: Loader {
        active: dialog.visible
        sourceComponent: WheelNumberPicker {
            objectName: "preAlertStartWheel"
            width: 280
            value: dialog.index
            min: 0
            max: dialog.labels.length - 1
            itemExtent: 52
            visibleItemCount: 5
            labelBuilder: function (i) { return dialog.labels[i] || "" }
            onValueChosen: function (v) { dialog.index = v }
        }
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight
        background: Item {}
        spacing: 8
        TextButton {
            objectName: "preAlertStartCancel"
            text: Localization.texts.text("prayerAlertCancel")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        FilledButton {
            objectName: "preAlertStartConfirm"
            text: Localization.texts.text("prayerAlertConfirm")
            onClicked: {
                dialog.close()
                dialog.chosen(dialog.index)
            }
        }
    }
}
