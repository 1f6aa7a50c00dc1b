import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Orvanta

// Saves the user's data to a file of their choosing and restores it from
// one, after a confirmation. Both buttons are disabled while either action
// runs; outcomes are told in a snack bar.
Rectangle {
    id: screen
    objectName: "backupScreen"

    property var routeInfo: ({})
    property var routeArguments: ({})
    readonly property var texts: Localization.texts
    readonly property real pagePadding: width >= 1024 ? 32 : width >= 600 ? 24 : 16
    function text(key) { return texts.text(key) }

    color: Theme.scaffoldBackground

    BackupScreenModel {
        id: backup
        onMessage: function (text) { snack.show(text) }
        onConfirmRequested: confirm.open()
    }

    AppNavigationBar {
        id: appBar
        anchors.left: parent.left
        anchors.right: parent.right
        title: screen.text("backupTitle")
        parents: []
    }

    Flickable {
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: content.implicitHeight + 2 * screen.pagePadding
        clip: true

        ColumnLayout {
            id: content
            x: (parent.width - width) / 2
            y: screen.pagePadding
            width: Math.min(840, screen.width - 2 * screen.pagePadding)
            spacing: 16

            Rectangle {
                objectName: "backupIntro"
                Layout.fillWidth: true
                implicitHeight: introRow.implicitHeight + 32
                radius: Theme.cardRadius
                color: Theme.colors.secondaryContainer
                RowLayout {
                    id: introRow
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.margins: 16
                    spacing: 16
                    Rectangle {
                        implicitWidth: 48
                        implicitHeight: 48
                        radius: 24
                        color: Theme.colors.primaryContainer
                        AppIcon {
                            anchors.centerIn: parent
                            name: "inventory_2"
                            color: Theme.colors.onPrimaryContainer
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        text: screen.text("backupIntro")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.text.bodyMedium.font
                        color: Theme.colors.onSecondaryContainer
                        horizontalAlignment: Text.AlignLeft
                    }
                }
            }

            BackupActionCard {
                objectName: "backupSave"
                Layout.fillWidth: true
                icon: "upload"
                title: screen.text("backupSaveTitle")
                description: screen.text("backupSaveDescription")
                primary: true
                busy: backup.running === "save"
                enabled: backup.running === ""
                onTriggered: backup.save()
            }
            BackupActionCard {
                objectName: "backupRestore"
                Layout.fillWidth: true
                icon: "download"
                title: screen.text("backupRestoreTitle")
                description: screen.text("backupRestoreDescription")
                busy: backup.running === "restore"
                enabled: backup.running === ""
                onTriggered: backup.restore()
            }
        }
    }

    Dialog {
        id: confirm
        objectName: "backupConfirmDialog"
        parent: T.Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(400, screen.width - 32)
        modal: true
        padding: 24
        // Any way of closing it other than "Confirm" is a no.
        property bool answered: false
        onOpened: answered = false
        onClosed: if (!answered) backup.confirmRestore(false)

        background: Rectangle {
            radius: 28
            color: Theme.colors.surfaceContainerHigh
        }
        contentItem: ColumnLayout {
            spacing: 16
            Text {
                Layout.fillWidth: true
                text: screen.text("backupConfirmTitle")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.text.titleLarge.font
                color: Theme.colors.onSurface
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                Layout.fillWidth: true
                text: screen.text("backupConfirmText")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.text.bodyMedium.font
                color: Theme.colors.onSurfaceVariant
                horizontalAlignment: Text.AlignLeft
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 8
                TextButton {
                    objectName: "backupConfirmCancel"
                    text: screen.text("backupCancel")
                    onClicked: confirm.close()
                }
                FilledButton {
                    objectName: "backupConfirmAccept"
                    text: screen.text("backupConfirm")
                    onClicked: {
                        confirm.answered = true
                        confirm.close()
                        backup.confirmRestore(true)
                    }
                }
            }
        }
    }

    ShellSnackBar { id: snack }
}
