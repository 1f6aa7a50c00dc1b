import QtQuick
import QtQuick.Controls.Basic
import Orvanta

// The theme's radio button: a ring in the theme's colours with the label
// beside it, on the side the reading direction puts it (the label may wrap).
RadioButton {
    id: option

    spacing: 12
    font: Theme.text.bodyMedium.font

    indicator: Rectangle {
        implicitWidth: 20
        implicitHeight: 20
        x: option.mirrored ? option.width - width - option.rightPadding : option.leftPadding
        y: option.topPadding + (option.availableHeight - height) / 2
        radius: width / 2
        color: "transparent"
        opacity: option.enabled ? 1 : 0.38
        border.width: 2
        border.color: option.checked ? Theme.colors.primary : Theme.colors.onSurfaceVariant

        Rectangle {
            anchors.centerIn: parent
            width: 10
            height: 10
            radius: 5
            color: Theme.colors.primary
            visible: option.checked
        }
    }

    contentItem: Text {
        leftPadding: option.mirrored ? 0 : option.indicator.width + option.spacing
        rightPadding: option.mirrored ? option.indicator.width + option.spacing : 0
        text: option.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: option.font
        color: Theme.colors.onSurface
        opacity: option.enabled ? 1 : 0.38
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
    }
}
