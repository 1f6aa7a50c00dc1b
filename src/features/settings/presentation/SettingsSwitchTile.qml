import QtQuick
import QtQuick.Layouts
import Orvanta

// A labelled switch, optionally with a hint under the label; tapping the row
// toggles it too. It shows the stored value and reports the wish to change.
Item {
    id: tile

    property string title
    property string subtitle
    property bool checked: false

    signal toggled(bool checked)

    implicitHeight: Math.max(56, row.implicitHeight + 16)

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 16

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
        ThemedSwitch {
            id: toggle
            objectName: tile.objectName.length > 0 ? tile.objectName + "Switch" : ""
            checked: tile.checked
            Accessible.name: tile.title
            // Keep showing the stored value: the owner decides.
            onToggled: {
                const wanted = checked
                checked = Qt.binding(function () { return tile.checked })
                tile.toggled(wanted)
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        z: -1
        onClicked: tile.toggled(!tile.checked)
    }
}
