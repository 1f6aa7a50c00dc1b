import QtQuick
import QtQuick.Controls.Basic
import Orvanta

// A round icon button on the secondary container colour; its label is its
// tooltip and its accessible name.
ToolButton {
    id: button

    property string iconName
    property string label

    implicitWidth: 48
    implicitHeight: 48
    hoverEnabled: true
    Accessible.name: label
    ToolTip.visible: hovered && label !== ""
    ToolTip.text: label
    ToolTip.delay: 500

    contentItem: AppIcon {
        name: button.iconName
        size: 22
        color: Theme.colors.onSecondaryContainer
    }
    background: Rectangle {
        radius: width / 2
        color: Theme.colors.secondaryContainer
        opacity: button.down ? 0.8 : 1
    }
}
