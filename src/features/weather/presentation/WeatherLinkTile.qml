import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// A card holding one list tile that opens another page.
AbstractButton {
    id: tile

    property string iconName
    property string label

    implicitHeight: Math.max(56, row.implicitHeight + 16)
    Accessible.role: Accessible.Button
    Accessible.name: label

    background: Rectangle {
        radius: Theme.cardRadius
        color: tile.down ? Theme.colors.surfaceContainerHighest : Theme.cardColor
    }
    contentItem: Item {}

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 12
        spacing: 16
        AppIcon { name: tile.iconName; color: Theme.colors.primary }
        Text {
            Layout.fillWidth: true
            text: tile.label
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: Theme.text.bodyLarge.font
            color: Theme.colors.onSurface
            horizontalAlignment: Text.AlignLeft
        }
        AppIcon { name: "chevron_right"; mirrorInRightToLeft: true; color: Theme.colors.onSurfaceVariant }
    }
}
