import QtQuick
import QtQuick.Controls.Basic
import Orvanta

// A round icon button whose label is its tooltip and its accessible name.
ToolButton {
    id: button

    property string iconName
    property string label
    property color iconColor: Theme.colors.onSurfaceVariant
    // A directional icon (a chevron, an arrow) points the reading way in
    // Persian and Arabic.
    property bool mirrorIcon: false

    implicitWidth: 48
    implicitHeight: 48
    hoverEnabled: true
    Accessible.name: label
    ToolTip.visible: hovered && label !== ""
    ToolTip.text: label
    ToolTip.delay: 500

    contentItem: AppIcon {
        name: button.iconName
        size: 24
        color: button.iconColor
        mirrorInRightToLeft: button.mirrorIcon
    }
    background: Rectangle {
        radius: width / 2
        color: Theme.colors.onSurface
        opacity: button.down ? 0.12 : button.hovered ? 0.08 : 0
    }
}
