import QtQuick
import Orvanta

// One segment per value, filling the width; exactly one selected, without a
// check mark. Choosing a segment reports its value, the selected one
// included; the owner ignores what does not change.
//
//   SegmentedSelector {
//       values: ["persian", "hijri", "gregorian"]; selected: current
//       labelOf: function (v) { return names[v] }
//       onChosen: function (v) { current = v }
//   }
Rectangle {
    id: control

    property var values: []
    property var selected
    property var labelOf: function (value) { return String(value) }

    signal chosen(var value)

    implicitWidth: 320
    implicitHeight: Math.max(40, 16 + Theme.text.labelLarge.font.pixelSize * 1.4)
    radius: 14
    color: "transparent"
    border.width: 1
    border.color: Theme.chipBorderColor

    Row {
        id: row
        anchors.fill: parent
        anchors.margins: 2

        Repeater {
            model: control.values

            Rectangle {
                id: segment
                required property var modelData
                readonly property bool isSelected: modelData === control.selected
                objectName: "segment_" + modelData
                width: row.width / Math.max(1, control.values.length)
                height: row.height
                radius: 12
                color: isSelected ? Theme.colors.secondaryContainer
                                  : tap.pressed ? Qt.rgba(Theme.colors.onSurface.r, Theme.colors.onSurface.g,
                                                          Theme.colors.onSurface.b, 0.08) : "transparent"
                Accessible.role: Accessible.RadioButton
                Accessible.name: label.text
                Accessible.checkable: true
                Accessible.checked: isSelected
                Accessible.onPressAction: control.chosen(modelData)

                Text {
                    id: label
                    anchors.fill: parent
                    anchors.leftMargin: 6
                    anchors.rightMargin: 6
                    text: control.labelOf(segment.modelData)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font: Theme.text.labelLarge.font
                    color: segment.isSelected ? Theme.colors.onSecondaryContainer : Theme.colors.onSurface
                }

                MouseArea {
                    id: tap
                    anchors.fill: parent
                    onClicked: control.chosen(segment.modelData)
                }
            }
        }
    }
}
