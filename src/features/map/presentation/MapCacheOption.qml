import QtQuick
import Orvanta

// A labelled drop-down of one cache limit: the label above, the current
// value selected among the offered values.
Column {
    id: option
    property string label
    property var values: []
    property int current: 0
    property var format: (value) => String(value)
    signal chosen(int value)

    spacing: 4

    Text {
        text: option.label
        font: Theme.text.bodySmall.font
        color: Theme.colors.onSurfaceVariant
        textFormat: Text.PlainText
        width: parent.width
        horizontalAlignment: Text.AlignLeft
    }

    ThemedComboBox {
        id: box
        objectName: option.objectName + "Box"
        width: parent.width
        model: option.values
        currentIndex: option.values.indexOf(option.current)
        displayText: option.format(option.current)
        textOf: option.format
        enabled: option.enabled
        onActivated: (index) => {
            const value = option.values[index]
            option.chosen(value === undefined ? option.current : value)
        }
    }
}
