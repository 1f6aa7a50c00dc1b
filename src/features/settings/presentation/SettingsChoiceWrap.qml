import QtQuick
import Orvanta

// Choice chips wrapped over as many lines as needed. With swatchOf every
// chip starts with a round swatch of that colour and none shows a check
// mark; without it the selected chip shows one. Tapping any chip, the
// selected one included, reports its value.
Flow {
    id: control

    property var values: []
    property var selected
    property var labelOf: function (value) { return String(value) }
    property var swatchOf: null

    signal chosen(var value)

    spacing: 8

    Repeater {
        model: control.values

        Rectangle {
            id: chip
            required property var modelData
            readonly property bool isSelected: modelData === control.selected
            readonly property bool showsCheck: isSelected && !control.swatchOf
            objectName: "chip_" + modelData
            width: content.implicitWidth + 24
            height: Math.max(32, label.implicitHeight + 12)
            radius: 8
            color: isSelected ? Theme.colors.secondaryContainer : "transparent"
            border.width: isSelected ? 0 : 1
            border.color: Theme.chipBorderColor
            Accessible.role: Accessible.CheckBox
            Accessible.name: label.text
            Accessible.checkable: true
            Accessible.checked: isSelected
            Accessible.onPressAction: control.chosen(modelData)

            Row {
                id: content
                anchors.centerIn: parent
                spacing: 8

                Rectangle {
                    objectName: "chipSwatch"
                    visible: control.swatchOf !== null
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18
                    height: 18
                    radius: 9
                    color: control.swatchOf ? control.swatchOf(chip.modelData) : "transparent"
                }
                AppIcon {
                    objectName: "chipCheck"
                    visible: chip.showsCheck
                    anchors.verticalCenter: parent.verticalCenter
                    name: "check"
                    size: 18
                    color: Theme.colors.onSecondaryContainer
                }
                Text {
                    id: label
                    anchors.verticalCenter: parent.verticalCenter
                    text: control.labelOf(chip.modelData)
                    textFormat: Text.PlainText
                    font: Theme.text.labelLarge.font
                    color: chip.isSelected ? Theme.colors.onSecondaryContainer : Theme.colors.onSurfaceVariant
                }
            }

            MouseArea {
                anchors.fill: parent
                onClicked: control.chosen(chip.modelData)
            }
        }
    }
}
