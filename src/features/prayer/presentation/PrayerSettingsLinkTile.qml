import QtQuick
import QtQuick.Layouts
import Orvanta

// A row that leads somewhere: a leading icon, a title with an optional hint
// under it, an optional trailing item (a switch) or a chevron. The whole row
// reports taps; a trailing item takes its own.
Item {
    id: tile

    property string icon
    property string title
    property string subtitle
    property bool chevron: true
    property Component trailing: null

    signal clicked()

    implicitHeight: Math.max(56, row.implicitHeight + 16)
    Accessible.role: Accessible.Button
    Accessible.name: tile.title
    Accessible.onPressAction: tile.clicked()

    MouseArea {
        anchors.fill: parent
        onClicked: tile.clicked()
    }

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 16

        AppIcon {
            visible: tile.icon.length > 0
            name: tile.icon
            size: 24
            color: Theme.colors.primary
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: tile.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.text.bodyLarge.font
                color: Theme.colors.onSurface
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                objectName: tile.objectName.length > 0 ? tile.objectName + "Subtitle" : ""
                Layout.fillWidth: true
                visible: tile.subtitle.length > 0
                text: tile.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.text.settingsHint.font
                lineHeightMode: Text.FixedHeight
                lineHeight: Theme.text.settingsHint.lineHeight
                color: Theme.text.settingsHint.color
                horizontalAlignment: Text.AlignLeft
            }
        }
        Loader {
            active: tile.trailing !== null
            visible: active
            sourceComponent: tile.trailing
        }
        AppIcon {
            visible: tile.chevron && tile.trailing === null
            name: "chevron_right"
            mirrorInRightToLeft: true
            size: 24
            color: Theme.colors.onSurfaceVariant
        }
    }
}
