import QtQuick
import Orvanta

// Seven round swatches; the chosen one carries a check mark. Tapping a
// swatch reports its colour, only while enabled.
Flow {
    id: choices

    property var colors: []
    property color selected
    property var checkColorOn: function (swatch) { return "black" }
    property var same: function (a, b) { return false }
    signal chosen(color value)

    spacing: 12
    // Qt 6.4's Flow has no run spacing: the rows are 8 apart by the swatches'
    // own bottom margin.
    Repeater {
        model: choices.colors
        delegate: Item {
            required property var modelData
            required property int index
            readonly property bool isSelected: choices.same(modelData, choices.selected)
            objectName: "colorSwatch" + index
            width: 34
            height: 34 + 8
            opacity: choices.enabled ? 1 : 0.38
            Accessible.role: Accessible.RadioButton
            Accessible.checked: isSelected
            Accessible.name: String(modelData)

            Rectangle {
                width: 34
                height: 34
                radius: 17
                color: modelData
                border.width: 1
                border.color: Theme.colors.outlineVariant
                AppIcon {
                    anchors.centerIn: parent
                    visible: parent.parent.isSelected
                    name: "check"
                    size: 17
                    color: choices.checkColorOn(modelData)
                }
            }
            MouseArea {
                width: 34
                height: 34
                enabled: choices.enabled
                cursorShape: Qt.PointingHandCursor
                onClicked: choices.chosen(modelData)
            }
        }
    }
}
