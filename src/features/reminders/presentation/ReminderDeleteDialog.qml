import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// Asked before a whole event or series is deleted; anything but Delete
// keeps it.
Dialog {
    id: dialog
    objectName: "reminderDeleteDialog"

    signal confirmed()

    modal: true
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 360, 400)
    padding: 24
    background: Rectangle { radius: 24; color: Theme.colors.surfaceContainerHigh }

    contentItem: Text {
        text: Localization.texts.text("reminderDeleteConfirm")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.text.bodyLarge.font
        color: Theme.colors.onSurfaceVariant
        horizontalAlignment: Text.AlignLeft
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight
        background: Item {}
        spacing: 8
        TextButton {
            objectName: "deleteCancel"
            text: Localization.texts.text("reminderDialogCancel")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        FilledButton {
            objectName: "deleteConfirm"
            text: Localization.texts.text("reminderEditorDelete")
            onClicked: {
                dialog.close()
                dialog.confirmed()
            }
        }
    }
}
