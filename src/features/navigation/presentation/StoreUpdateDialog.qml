import QtQuick
import QtQuick.Controls
import Orvanta

// The prompt for an update in an app store: "Open <store>" opens the store
// page, "Later" declines. This build never offers an update, so nothing
// opens it yet.
//
//   StoreUpdateDialog { channel: "bazaar"; versionLabel: "1.5.0"; onFinished: (opened) => … }
Popup {
    id: dialog
    objectName: "storeUpdateDialog"
    property string channel: "development"
    property string versionLabel
    // Whether the store page was opened; false for "Later" and any other way
    // of closing.
    signal finished(bool opened)
    // A message for the page's snack bar.
    signal message(string text)

    readonly property var texts: {
        AppShell.texts  // the language
        return AppShell.storeUpdateTexts(channel, versionLabel)
    }
    property bool answered: false

    function answer(open) {
        if (answered) return
        answered = true
        close()
        let opened = false
        if (open) {
            opened = AppShell.openStoreFor(channel)
            if (!opened) message(AppShell.texts.browserFailed)
        }
        finished(opened)
    }

    parent: Overlay.overlay
    modal: true
    anchors.centerIn: parent
    width: Math.min(400, (parent ? parent.width : 400) - 32)
    height: Math.min(implicitHeight, (parent ? parent.height : implicitHeight) - 32)
    padding: 0
    onAboutToShow: answered = false
    onClosed: answer(false)

    background: Rectangle {
        color: Theme.colors.surface
        radius: 20
    }

    contentItem: Flickable {
        LayoutMirroring.enabled: Localization.rightToLeft
        LayoutMirroring.childrenInherit: true
        implicitHeight: column.implicitHeight
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            width: parent.width

            Rectangle {
                width: parent.width
                height: headerRow.implicitHeight + 32
                radius: 20
                color: Theme.colors.primaryContainer
                // Square lower corners under the rounded upper ones.
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 20
                    color: parent.color
                }
                Row {
                    id: headerRow
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.margins: 16
                    spacing: 12
                    Rectangle {
                        width: 48; height: 48; radius: 24
                        color: Qt.rgba(Theme.colors.surface.r, Theme.colors.surface.g, Theme.colors.surface.b, 0.65)
                        ShellIcon {
                            anchors.centerIn: parent
                            name: "system_update"
                            color: Theme.colors.onPrimaryContainer
                        }
                    }
                    Text {
                        objectName: "storeUpdateTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 60
                        text: dialog.texts.title
                        font: Theme.text.titleLarge.font
                        color: Theme.colors.onPrimaryContainer
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        textFormat: Text.PlainText
                    }
                }
            }

            Item {
                width: parent.width
                height: body.implicitHeight + 32
                Column {
                    id: body
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 16
                    spacing: 16
                    Text {
                        objectName: "storeUpdateMessage"
                        width: parent.width
                        text: dialog.texts.message
                        font: Theme.text.bodyLarge.font
                        color: Theme.colors.onSurface
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        textFormat: Text.PlainText
                    }
                    Rectangle {
                        objectName: "storeUpdateOpen"
                        width: parent.width
                        height: 44
                        radius: 22
                        color: openTap.pressed ? Qt.darker(Theme.colors.primary, 1.1) : Theme.colors.primary
                        Accessible.role: Accessible.Button
                        Accessible.name: dialog.texts.openButton
                        Accessible.onPressAction: dialog.answer(true)
                        Row {
                            anchors.centerIn: parent
                            spacing: 8
                            ShellIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "open_in_new"
                                size: 18
                                color: Theme.colors.onPrimary
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: dialog.texts.openButton
                                font: Theme.text.labelLarge.font
                                color: Theme.colors.onPrimary
                                textFormat: Text.PlainText
                            }
                        }
                        TapHandler { id: openTap; onTapped: dialog.answer(true) }
                    }
                    Rectangle {
                        objectName: "storeUpdateLater"
                        width: parent.width
                        height: 40
                        radius: 20
                        color: laterTap.pressed ? Theme.colors.surfaceContainerHighest : "transparent"
                        Accessible.role: Accessible.Button
                        Accessible.name: dialog.texts.laterButton
                        Accessible.onPressAction: dialog.answer(false)
                        Text {
                            anchors.centerIn: parent
                            text: dialog.texts.laterButton
                            font: Theme.text.labelLarge.font
                            color: Theme.colors.primary
                            textFormat: Text.PlainText
                        }
                        TapHandler { id: laterTap; onTapped: dialog.answer(false) }
                    }
                }
            }
        }
    }
}
