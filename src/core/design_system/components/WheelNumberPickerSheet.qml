import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Orvanta

// A modal bottom sheet that asks for one integer on a wheel. It cannot be
// dragged closed; `finished` gives the chosen integer when the button
// confirms it, or null when the sheet was dismissed any other way
// (a tap outside, Escape).
//
//   WheelNumberPickerSheet {
//       id: sheet
//       title: ...; confirmLabel: ...; min: 1; max: 30
//       onFinished: function (value) { if (value !== null) days = value }
//   }
//   sheet.openWith(7)
Popup {
    id: sheet

    property string title
    property string confirmLabel
    property int initialValue: 0
    property int min: 0
    property int max: 0
    property var labelBuilder: function (n) { return String(n) }

    signal finished(var value)

    // The clamped initial value until the wheel moves.
    readonly property int rememberedValue: d.remembered

    function openWith(value) {
        initialValue = value
        open()
    }
    function confirm() {
        d.confirmed = true
        close()
        finished(d.remembered)
    }

    parent: T.Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: parent ? parent.width : 400
    // Follows its content: the wheel is made only once the sheet opens, and
    // an open popup does not grow to a new implicit height by itself.
    height: implicitHeight
    x: 0
    y: parent ? parent.height - height : 0
    padding: 0
    topPadding: 16

    onAboutToShow: {
        d.confirmed = false
        d.remembered = Math.max(min, Math.min(max, initialValue))
    }
    onClosed: if (!d.confirmed) finished(null)

    QtObject {
        id: d
        property int remembered: 0
        property bool confirmed: false
    }

    background: Rectangle {
        color: Theme.colors.surfaceContainerLow
        radius: 28
        // Square bottom corners: the sheet sits on the window's edge.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: parent.color
        }
    }

    contentItem: ColumnLayout {
        spacing: 0

        Text {
            objectName: "wheelSheetTitle"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            text: sheet.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.text.titleMedium.font
            color: Theme.text.titleMedium.color
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Loader {
            id: wheelLoader
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            // Made afresh each time the sheet opens: the wheel reads its
            // value only when created.
            active: sheet.visible
            sourceComponent: WheelNumberPicker {
                objectName: "wheelSheetPicker"
                value: d.remembered
                min: sheet.min
                max: sheet.max
                labelBuilder: sheet.labelBuilder
                itemExtent: 52
                visibleItemCount: 5
                onValueChosen: function (v) { d.remembered = v }
            }
        }

        FilledButton {
            objectName: "wheelSheetConfirm"
            Layout.fillWidth: true
            Layout.topMargin: 12
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 16
            text: sheet.confirmLabel
            onClicked: sheet.confirm()
        }
    }
}
