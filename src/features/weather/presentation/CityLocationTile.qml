import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// One place of the picker's lists: a filled check-in-circle for the current
// place, else a pin; the name and the place's province and country.
ItemDelegate {
    id: tile

    required property string name
    required property string subtitle
    required property bool current
    required property int index

    width: ListView.view ? ListView.view.width : implicitWidth
    implicitHeight: Math.max(56, row.implicitHeight + 16)
    leftPadding: 16
    rightPadding: 16
    Accessible.name: subtitle === "" ? name : name + "\u060C " + subtitle

    background: Rectangle {
        color: tile.down ? Theme.colors.surfaceContainerHighest
               : tile.hovered ? Theme.colors.surfaceContainerHigh : "transparent"
    }
    contentItem: RowLayout {
        id: row
        spacing: 16
        AppIcon {
            name: tile.current ? "where_to_vote" : "place"
            color: tile.current ? Theme.colors.primary : Theme.colors.onSurfaceVariant
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: tile.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font: Theme.text.bodyLarge.font
                color: Theme.colors.onSurface
            }
            Text {
                Layout.fillWidth: true
                visible: tile.subtitle !== ""
                text: tile.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font: Theme.text.bodyMedium.font
                color: Theme.colors.onSurfaceVariant
            }
        }
    }
}
