import QtQuick
import QtQuick.Controls.Basic
import Orvanta

// How the occasions sync went: a spinner while the first feed loads, a
// message and "Try again" when it failed, nothing otherwise.
Item {
    id: status
    objectName: "occasionSyncStatus"

    required property HomeScreenModel home

    implicitHeight: home.syncMessage.length > 0 ? row.implicitHeight : 0
    visible: home.syncMessage.length > 0
    Accessible.role: Accessible.AlertMessage
    Accessible.name: home.syncMessage

    Row {
        id: row
        width: parent.width
        spacing: 8
        BusyIndicator {
            visible: status.home.syncLoading
            running: visible
            width: 16
            height: 16
            padding: 0
            anchors.verticalCenter: parent.verticalCenter
        }
        AppIcon {
            visible: status.home.syncFailed
            name: "cloud_off"
            size: 18
            color: Theme.colors.onSurfaceVariant
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "occasionSyncText"
            width: Math.min(implicitWidth, row.width - 140)
            text: status.home.syncMessage
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.text.bodySmall.font
            color: Theme.colors.onSurfaceVariant
            anchors.verticalCenter: parent.verticalCenter
        }
        TextButton {
            objectName: "occasionSyncRetry"
            visible: status.home.syncFailed
            text: Localization.texts.text("errorViewRetry")
            onClicked: status.home.retry()
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
