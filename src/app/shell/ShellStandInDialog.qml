import QtQuick
import QtQuick.Controls
import Orvanta

// A dialog for an area whose screen comes later (the occasions list, the
// contact form): its title, a short note and a close button.
Popup {
    id: dialog
    property string title
    property bool fullScreen: false

    parent: Overlay.overlay
    modal: true
    anchors.centerIn: parent
    width: fullScreen ? (parent ? parent.width : 0) : Math.min(400, (parent ? parent.width : 400) - 32)
    height: fullScreen ? (parent ? parent.height : 0) : implicitHeight
    padding: 0
    // Only the close button closes it; a tap outside does not.
    closePolicy: Popup.CloseOnEscape

    background: Rectangle {
        color: Theme.colors.surface
        radius: dialog.fullScreen ? 0 : 20
    }

    contentItem: Item {
        LayoutMirroring.enabled: Localization.rightToLeft
        LayoutMirroring.childrenInherit: true
        implicitHeight: column.implicitHeight + 32
        Column {
            id: column
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 16
            spacing: 16
            Item {
                width: parent.width
                height: 48
                Rectangle {
                    id: closeButton
                    objectName: "standInClose"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: 48; height: 48; radius: 24
                    color: closeTap.pressed ? Theme.colors.surfaceContainerHighest : "transparent"
                    Accessible.role: Accessible.Button
                    Accessible.name: AppShell.texts.back
                    Accessible.onPressAction: dialog.close()
                    ShellIcon { anchors.centerIn: parent; name: "close"; color: Theme.colors.onSurface }
                    TapHandler { id: closeTap; onTapped: dialog.close() }
                }
                Text {
                    anchors.left: closeButton.right
                    anchors.leftMargin: 8
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: dialog.title
                    font: Theme.text.titleLarge.font
                    color: Theme.colors.onSurface
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    textFormat: Text.PlainText
                }
            }
            Text {
                width: parent.width
                text: AppShell.texts.comingSoon
                wrapMode: Text.Wrap
                font: Theme.text.bodyLarge.font
                color: Theme.colors.onSurfaceVariant
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
            }
        }
    }
}
