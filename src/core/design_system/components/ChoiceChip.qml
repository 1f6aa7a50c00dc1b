import QtQuick
import QtQuick.Controls.Basic
import Orvanta

// One chip of a choice or filter group. Selected chips are filled with the
// secondary container and, with showCheck, start with a check mark. The
// chip reports taps only; its owner decides what is selected.
//
//   ChoiceChip { text: "Weekly"; selected: freq === "weekly"; onClicked: pick("weekly") }
Rectangle {
    id: chip

    property string text
    property bool selected: false
    property bool showCheck: true
    property string tooltip
    property font labelFont: Theme.text.labelLarge.font

    signal clicked()

    implicitWidth: content.implicitWidth + 24
    implicitHeight: Math.max(32, label.implicitHeight + 12)
    radius: 8
    color: selected ? Theme.colors.secondaryContainer
                    : tap.pressed ? Qt.rgba(Theme.colors.onSurface.r, Theme.colors.onSurface.g,
                                            Theme.colors.onSurface.b, 0.08) : "transparent"
    border.width: selected ? 0 : 1
    border.color: Theme.chipBorderColor
    opacity: enabled ? 1 : 0.38
    Accessible.role: Accessible.CheckBox
    Accessible.name: tooltip.length > 0 ? tooltip : text
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: chip.clicked()

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 8
        AppIcon {
            objectName: "chipCheck"
            visible: chip.selected && chip.showCheck
            anchors.verticalCenter: parent.verticalCenter
            name: "check"
            size: 18
            color: Theme.colors.onSecondaryContainer
        }
        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            textFormat: Text.PlainText
            font: chip.labelFont
            color: chip.selected ? Theme.colors.onSecondaryContainer : Theme.colors.onSurfaceVariant
        }
    }

    MouseArea {
        id: tap
        anchors.fill: parent
        hoverEnabled: chip.tooltip.length > 0
        onClicked: chip.clicked()
        ToolTip.visible: containsMouse && chip.tooltip.length > 0
        ToolTip.text: chip.tooltip
        ToolTip.delay: 600
    }
}
