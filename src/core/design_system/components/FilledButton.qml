import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// The theme's filled button: primary colour, radius 14, at least 48 high,
// with an optional leading icon.
Button {
    id: button

    property string iconName

    implicitHeight: Math.max(48, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 24
    rightPadding: 24
    font: Theme.text.labelLarge.font

    contentItem: RowLayout {
        spacing: 8
        AppIcon {
            visible: button.iconName.length > 0
            name: button.iconName
            size: 18
            color: label.color
        }
        Text {
            id: label
            Layout.fillWidth: true
            text: button.text
            textFormat: Text.PlainText
            font: button.font
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            color: button.enabled ? Theme.colors.onPrimary : Qt.rgba(Theme.colors.onSurface.r, Theme.colors.onSurface.g,
                                                                       Theme.colors.onSurface.b, 0.38)
        }
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 48
        radius: 14
        color: button.enabled ? Theme.colors.primary
                              : Qt.rgba(Theme.colors.onSurface.r, Theme.colors.onSurface.g, Theme.colors.onSurface.b, 0.12)
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.colors.onPrimary
            opacity: button.down ? 0.12 : button.hovered ? 0.08 : 0
        }
    }
}
