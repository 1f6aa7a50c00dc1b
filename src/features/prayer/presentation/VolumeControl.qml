import QtQuick
import QtQuick.Layouts
import Orvanta

// A labelled volume slider from 10 to 100 % in steps of 10. While the thumb
// is dragged it shows the thumb's value and reports nothing; when the drag
// ends it reports the final value once and shows the value it is given again.
//
//   VolumeControl { label: "Adhan volume"; value: alert.adhanVolume; onChanged: (v) => alert.setAdhanVolume(v) }
ColumnLayout {
    id: control

    property string label
    property real value: 1.0
    signal changed(real value)

    // The thumb's value during a drag; NaN otherwise.
    property real dragValue: NaN
    readonly property real shownValue: isNaN(dragValue) ? value : dragValue
    readonly property alias slider: slider

    spacing: 0

    VolumeText {
        id: line
        label: control.label
        value: control.shownValue
    }

    Text {
        objectName: control.objectName.length > 0 ? control.objectName + "Text" : ""
        Layout.fillWidth: true
        text: line.text
        textFormat: Text.PlainText
        font: Theme.text.bodyMedium.font
        color: Theme.colors.onSurface
        horizontalAlignment: Text.AlignLeft
    }

    ThemedSlider {
        id: slider
        objectName: control.objectName.length > 0 ? control.objectName + "Slider" : ""
        Layout.fillWidth: true
        from: 0.1
        to: 1.0
        stepSize: 0.1
        value: control.shownValue
        valueText: line.percent
        Accessible.name: line.text
        onMoved: control.dragValue = Math.round(value * 10) / 10
        onPressedChanged: {
            if (pressed) return
            if (!isNaN(control.dragValue)) {
                const released = control.dragValue
                control.changed(released)
                control.dragValue = NaN
            }
            value = Qt.binding(() => control.shownValue)
        }
    }
}
