import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// The theme's outlined button: no fill, a thin outline, a primary-coloured
// label with an optional leading icon; radius 14, at least 48 high.
Button {
    id: button

    property string iconName

    implicitHeight: Math.max(48, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 24
    rightPadding: 24
    font: Theme.text.labelLarge.font

    readonly property color foreground: enabled ? Theme.colors.primary
                                                : Qt.rgba(Theme.colors.onSurface.r, Theme.colors.onSurface.g,
                                                          Theme.colors.onSurface.b, 0.38)

    contentItem: RowLayout {
        spacing: 8
        AppIcon {
            objectName: "outlinedButtonIcon"
            visible: button.iconName.length > 0
            name: button.iconName
            size: 18
            color: button.foreground
        }
        Text {
            Layout.fillWidth: true
            text: button.text
            textFormat: Text.PlainText
            font: button.font
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            color: button.foreground
        }
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 48
        radius: 14
        color: "transparent"
        border.width: 1
        border.color: button.enabled ? Theme.colors.outline
                                     : Qt.rgba(Theme.colors.onSurface.r, Theme.colors.onSurface.g, Theme.colors.onSurface.b, 0.12)
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.colors.primary
            opacity: button.down ? 0.12 : button.hovered ? 0.08 : 0
        }
    }
}
