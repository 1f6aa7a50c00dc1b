import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// A size factor of 0.85..1.6 in steps of 0.05, with its label and the value
// as a whole percentage. `moved` fires on every change while dragging,
// `changeEnded` when the drag ends.
ColumnLayout {
    id: control

    property string label
    property real value: 1.0

    signal moved(real value)
    signal changeEnded(real value)

    readonly property string percentText: Localization.texts.integer(Math.round(100 * value)) + "%"

    spacing: 0

    RowLayout {
        Layout.fillWidth: true
        Text {
            objectName: "readingScaleLabel"
            Layout.fillWidth: true
            text: control.label
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.text.bodyLarge.font
            color: Theme.colors.onSurface
            horizontalAlignment: Text.AlignLeft
        }
        Text {
            objectName: "readingScalePercent"
            text: control.percentText
            textFormat: Text.PlainText
            font: Theme.text.labelLarge.font
            color: Theme.colors.onSurfaceVariant
        }
    }

    ThemedSlider {
        objectName: "readingScaleSlider"
        Layout.fillWidth: true
        from: 0.85
        to: 1.6
        stepSize: 0.05
        value: control.value
        valueText: control.percentText
        Accessible.name: control.label
        onMoved: control.moved(Math.round(value * 100) / 100)
        onPressedChanged: if (!pressed) control.changeEnded(Math.round(value * 100) / 100)
    }
}
