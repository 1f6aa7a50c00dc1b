import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// The offer to set up adhan playback after a place was chosen: a bell in a
// round badge, the title, the message (scrolling when long), "Later" and the
// confirm button. `answered(true)` only for the confirm button; "Later",
// Escape and a tap outside answer false.
//
//   ConfirmPrayerPermissionDialog {
//       title: …; message: …; confirmLabel: …
//       onAnswered: (confirmed) => …
//   }
Dialog {
    id: dialog
    objectName: "confirmPrayerPermission"

    required property string titleText
    required property string message
    required property string confirmLabel
    signal answered(bool confirmed)

    property bool confirmed: false

    function ask() {
        confirmed = false
        open()
    }

    modal: true
    anchors.centerIn: parent
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle { radius: 28; color: Theme.colors.surfaceContainerHigh }
    onClosed: answered(confirmed)

    contentItem: ColumnLayout {
        implicitWidth: Math.min(360, (dialog.parent ? dialog.parent.width : 400) - 48)
        spacing: 0

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 24
            implicitWidth: 50
            implicitHeight: 50
            radius: 25
            color: Theme.colors.primaryContainer
            AppIcon {
                anchors.centerIn: parent
                name: "notifications_active"
                color: Theme.colors.onPrimaryContainer
            }
        }
        Text {
            objectName: "confirmPermissionTitle"
            Layout.fillWidth: true
            Layout.margins: 24
            Layout.topMargin: 16
            Layout.bottomMargin: 12
            text: dialog.titleText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.text.headlineSmall.font
            color: Theme.colors.onSurface
        }
        Flickable {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            implicitHeight: Math.min(messageText.implicitHeight,
                                     (dialog.parent ? dialog.parent.height : 640) - 280)
            contentHeight: messageText.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Text {
                id: messageText
                width: parent.width
                text: dialog.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.text.bodyMedium.font
                color: Theme.colors.onSurfaceVariant
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 24
            spacing: 8
            Item { Layout.fillWidth: true }
            TextButton {
                objectName: "confirmPermissionLater"
                text: Localization.texts.text("permissionLater")
                onClicked: dialog.close()
            }
            FilledButton {
                objectName: "confirmPermissionConfirm"
                text: dialog.confirmLabel
                onClicked: {
                    dialog.confirmed = true
                    dialog.close()
                }
            }
        }
    }
}
