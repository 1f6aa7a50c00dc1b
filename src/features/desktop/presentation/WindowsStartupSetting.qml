import QtQuick
import QtQuick.Layouts
import Orvanta

// The run-at-startup card of the settings screen. It asks the native host
// once, when created; without an answer (not offered, or no host) it takes
// no space at all. A failed switch keeps the value shown before and asks the
// owner to tell the user.
Rectangle {
    id: card

    property var texts: Localization.texts
    signal message(string text)

    readonly property alias model: startup

    visible: startup.available
    implicitHeight: visible ? Math.max(64, row.implicitHeight + 24) : 0
    radius: Theme.cardRadius
    color: Theme.cardColor
    border.width: 1
    border.color: Theme.cardBorderColor

    WindowsStartupTileModel {
        id: startup
        onFailed: card.message(card.texts.text("startupError"))
    }

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        spacing: 16

        AppIcon {
            name: "start"
            color: Theme.colors.primary
        }
        SettingsSwitchTile {
            objectName: "startupSwitchTile"
            Layout.fillWidth: true
            title: card.texts.text("startupTitle")
            subtitle: card.texts.text("startupSubtitle")
            checked: startup.value
            enabled: !startup.busy
            onToggled: function (value) { startup.setEnabled(value) }
        }
    }
}
