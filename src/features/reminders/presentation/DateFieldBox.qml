import QtQuick
import QtQuick.Layouts
import Orvanta

// One labelled drop-down of the date fields over [{value, label}]. It shows
// `value` whenever the choices or the value change from outside.
ColumnLayout {
    id: box

    property string label
    property var choices: []
    property int value: 0

    signal chosen(int value)

    spacing: 2

    // The choices are runs of whole numbers (days, months, years), so the
    // index is usually found by subtraction. Reading one entry of a list that
    // comes from C++ copies the whole list, and a year list can hold thousands
    // of entries: a plain scan would be quadratic.
    function indexOf(v) {
        const count = choices.length
        if (count === 0) return -1
        const guess = v - choices[0].value
        if (guess >= 0 && guess < count && choices[guess].value === v) return guess
        for (let i = 0; i < count; ++i) if (choices[i].value === v) return i
        return -1
    }

    Text {
        Layout.fillWidth: true
        text: box.label
        textFormat: Text.PlainText
        font: Theme.text.labelMedium.font
        color: Theme.colors.onSurfaceVariant
        horizontalAlignment: Text.AlignLeft
    }
    ThemedComboBox {
        id: combo
        objectName: box.objectName + "Combo"
        Layout.fillWidth: true
        model: box.choices
        textRole: "label"
        valueRole: "value"
        textOf: (choice) => choice.label
        currentIndex: box.indexOf(box.value)
        Accessible.name: box.label
        onActivated: function (index) {
            const picked = box.choices[index].value
            currentIndex = Qt.binding(function () { return box.indexOf(box.value) })
            box.chosen(picked)
        }
    }
}
