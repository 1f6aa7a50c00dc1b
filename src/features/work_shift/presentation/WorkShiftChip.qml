import QtQuick
import Orvanta

// One shift kind as a small pill: the kind's icon and its label, in the
// kind's colours for the theme. A compact chip is smaller (the counted chips
// of the cycle summary and the preset list).
//
//   WorkShiftChip { kind: 2; label: "3 Night"; compact: true }
Rectangle {
    id: chip

    property int kind: 0
    property string label
    property bool compact: false

    // The off kind's moon is drawn; the others come from the icon font.
    readonly property int restKind: 3
    readonly property color foregroundColor: WorkShiftStyle.foreground(kind, Theme.dark)
    readonly property real iconSize: compact ? 14 : 16
    readonly property real horizontalPadding: compact ? 8 : 10
    readonly property real verticalPadding: compact ? 3 : 6

    implicitWidth: row.implicitWidth + 2 * horizontalPadding + 2
    implicitHeight: Math.max(iconSize, labelText.implicitHeight) + 2 * verticalPadding + 2
    radius: height / 2
    color: WorkShiftStyle.background(kind, Theme.dark)
    border.width: 1
    border.color: Qt.rgba(foregroundColor.r, foregroundColor.g, foregroundColor.b, 0.24)

    Accessible.role: Accessible.StaticText
    Accessible.name: label

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        AppIcon {
            objectName: "workShiftChipIcon"
            visible: chip.kind !== chip.restKind
            anchors.verticalCenter: parent.verticalCenter
            name: WorkShiftStyle.icon(chip.kind)
            size: chip.iconSize
            color: chip.foregroundColor
        }
        WorkShiftRestIcon {
            objectName: "workShiftChipRestIcon"
            visible: chip.kind === chip.restKind
            anchors.verticalCenter: parent.verticalCenter
            size: chip.iconSize
            color: chip.foregroundColor
        }
        Text {
            id: labelText
            anchors.verticalCenter: parent.verticalCenter
            text: chip.label
            textFormat: Text.PlainText
            font.family: Theme.text.labelSmall.font.family
            font.pixelSize: Theme.text.labelSmall.font.pixelSize
            font.weight: Font.Bold
            color: chip.foregroundColor
        }
    }
}
