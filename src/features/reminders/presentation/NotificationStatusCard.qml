import QtQuick
import QtQuick.Layouts
import Orvanta

// What the platform does with reminder notifications. Nothing at all until
// the scheduling has asked the notification service once; then one line by
// the permission: none when allowed, a warning when denied or turned off
// (with a button to turn them on), a plain line when unsupported.
Item {
    id: card
    objectName: "notificationStatusCard"

    NotificationStatusModel { id: status }

    readonly property bool warning: status.permission === "denied" || status.permission === "turnedOff"
    readonly property string line: status.permission === "denied" ? Localization.texts.text("reminderNotificationsDenied")
                                  : status.permission === "turnedOff" ? Localization.texts.text("reminderNotificationsOff")
                                  : status.permission === "unsupported" ? Localization.texts.text("reminderNotificationsUnsupported")
                                  : ""

    visible: status.known
    implicitHeight: status.known ? frame.implicitHeight : 0

    Rectangle {
        id: frame
        width: parent.width
        implicitHeight: row.implicitHeight + 32
        radius: Theme.cardRadius
        color: Theme.cardColor

        RowLayout {
            id: row
            visible: card.line.length > 0
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 16
            spacing: 12

            AppIcon {
                Layout.alignment: Qt.AlignTop
                name: "notifications_off"
                size: 24
                color: card.warning ? Theme.colors.error : Theme.colors.primary
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8
                Text {
                    objectName: "notificationStatusText"
                    Layout.fillWidth: true
                    text: card.line
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.text.bodyMedium.font
                    color: Theme.colors.onSurface
                    horizontalAlignment: Text.AlignLeft
                }
                FilledButton {
                    objectName: "notificationStatusTurnOn"
                    visible: status.permission === "turnedOff"
                    text: Localization.texts.text("reminderNotificationsTurnOn")
                    onClicked: status.turnOn()
                }
            }
        }
    }
}
