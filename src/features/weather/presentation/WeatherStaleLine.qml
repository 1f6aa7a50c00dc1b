import QtQuick
import QtQuick.Layouts
import Orvanta

// A warning line under the weather: a history icon and a small text in the
// tertiary colour.
RowLayout {
    id: line

    property string text

    spacing: 6
    AppIcon {
        name: "history"
        size: 14
        color: Theme.colors.tertiary
        Layout.alignment: Qt.AlignVCenter
    }
    Text {
        Layout.fillWidth: true
        text: line.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.text.labelSmall.font
        color: Theme.colors.tertiary
        horizontalAlignment: Text.AlignLeft
    }
}
