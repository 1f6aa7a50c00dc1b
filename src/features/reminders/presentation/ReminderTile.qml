import QtQuick
import QtQuick.Layouts
import Orvanta

// One stored event in the reminders list: its colour badge (faded when off),
// title, start date, repetition and time, status, and a switch. The switch
// shows the stored value; tapping the tile opens the event.
Item {
    id: tile

    required property string eventId
    required property string title
    required property color eventColor
    required property bool eventEnabled
    required property bool once
    required property string startLine
    required property string repeatLine
    required property string statusLine

    signal opened()
    signal switched(bool on)

    objectName: "reminderTile_" + eventId
    implicitHeight: Math.max(72, row.implicitHeight + 24)

    MouseArea {
        anchors.fill: parent
        onClicked: tile.opened()
    }

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 16

        Rectangle {
            objectName: "reminderBadge"
            Layout.alignment: Qt.AlignTop
            width: 40
            height: 40
            radius: 20
            color: tile.eventColor
            opacity: tile.eventEnabled ? 1 : 0.35
            AppIcon {
                anchors.centerIn: parent
                name: tile.once ? "event" : "repeat"
                size: 20
                color: "white"
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "reminderTitle"
                Layout.fillWidth: true
                text: tile.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.text.titleMedium.font
                color: Theme.colors.onSurface
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                objectName: "reminderSubtitle"
                Layout.fillWidth: true
                text: [tile.startLine, tile.repeatLine].concat(tile.statusLine.length > 0 ? [tile.statusLine] : []).join("\n")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                font: Theme.text.bodySmall.font
                color: Theme.colors.onSurfaceVariant
                horizontalAlignment: Text.AlignLeft
            }
        }
        ThemedSwitch {
            id: toggle
            objectName: "reminderSwitch"
            checked: tile.eventEnabled
            Accessible.name: tile.title
            onToggled: {
                const wanted = checked
                checked = Qt.binding(function () { return tile.eventEnabled })
                tile.switched(wanted)
            }
        }
    }
}
