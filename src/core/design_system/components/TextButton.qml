import QtQuick
import QtQuick.Controls.Basic
import Orvanta

// The theme's text button: primary-coloured label, no fill, at least 48
// high.
Button {
    id: button

    implicitHeight: Math.max(48, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 12
    rightPadding: 12
    font: Theme.text.labelLarge.font
    flat: true

    contentItem: Text {
        text: button.text
        textFormat: Text.PlainText
        font: button.font
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: button.enabled ? Theme.colors.primary
                              : Qt.rgba(Theme.colors.onSurface.r, Theme.colors.onSurface.g, Theme.colors.onSurface.b, 0.38)
    }

    background: Rectangle {
        implicitWidth: 48
        implicitHeight: 40
        radius: 20
        color: Theme.colors.primary
        opacity: !button.enabled ? 0 : button.down ? 0.12 : button.hovered ? 0.08 : 0
    }
}
