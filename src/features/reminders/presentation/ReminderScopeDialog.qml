import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// Whether a save or a delete concerns only the occurrence the editor was
// opened for or the whole series. There is no third choice: a series is
// never cut in two. Cancelling or closing it otherwise chooses nothing.
Dialog {
    id: dialog
    objectName: "reminderScopeDialog"

    property bool forDelete: false

    signal chosenScope(string scope)

    modal: true
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 360, 400)
    padding: 16
    title: Localization.texts.text(forDelete ? "reminderScopeDeleteTitle" : "reminderScopeEditTitle")

    function choose(scope) {
        close()
        chosenScope(scope)
    }

    background: Rectangle { radius: 24; color: Theme.colors.surfaceContainerHigh }
    header: Text {
        padding: 24
        bottomPadding: 8
        text: dialog.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.text.headlineSmall.font
        color: Theme.colors.onSurface
        horizontalAlignment: Text.AlignLeft
    }

    contentItem: ColumnLayout {
        spacing: 0
        Repeater {
            model: [{ scope: "thisOnly", icon: "today", key: "reminderScopeThisOnly" },
                    { scope: "wholeSeries", icon: "repeat", key: "reminderScopeWholeSeries" }]
            ItemDelegate {
                required property var modelData
                objectName: "scope_" + modelData.scope
                Layout.fillWidth: true
                onClicked: dialog.choose(modelData.scope)
                contentItem: RowLayout {
                    spacing: 16
                    AppIcon { name: modelData.icon; color: Theme.colors.onSurfaceVariant }
                    Text {
                        Layout.fillWidth: true
                        text: Localization.texts.text(modelData.key)
                        textFormat: Text.PlainText
                        font: Theme.text.bodyLarge.font
                        color: Theme.colors.onSurface
                        horizontalAlignment: Text.AlignLeft
                    }
                }
                background: Item {}
            }
        }
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight
        background: Item {}
        TextButton {
            objectName: "scopeCancel"
            text: Localization.texts.text("reminderDialogCancel")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
    }
}
