import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Orvanta

// The device's calendars with a tick each; Save reports the ticked ids,
// Cancel (or closing it otherwise) reports nothing.
Dialog {
    id: dialog
    objectName: "deviceCalendarDialog"

    property var calendars: []
    // The working selection, kept only while the dialog is open.
    property var ticked: []

    signal saved(var ticked)

    function openWith(list, selected) {
        calendars = list
        ticked = selected.slice()
        open()
    }
    function setTicked(id, on) {
        const next = ticked.filter((x) => x !== id)
        if (on) next.push(id)
        ticked = next
    }

    parent: T.Overlay.overlay
    modal: true
    // Keys (Escape above all) go to it, not to the page beneath.
    focus: true
    anchors.centerIn: parent
    padding: 16
    title: Localization.texts.text("deviceCalendarsTitle")
    background: Rectangle { radius: 28; color: Theme.colors.surfaceContainerHigh }
    header: Text {
        padding: 24
        bottomPadding: 8
        text: dialog.title
        textFormat: Text.PlainText
        font: Theme.text.headlineSmall.font
        color: Theme.colors.onSurface
        horizontalAlignment: Text.AlignLeft
    }

    contentItem: Flickable {
        implicitWidth: 320
        implicitHeight: Math.min(content.implicitHeight, (dialog.parent ? dialog.parent.height : 600) - 200)
        contentHeight: content.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ColumnLayout {
            id: content
            width: 320
            spacing: 4
            Text {
                objectName: "deviceCalendarHint"
                Layout.fillWidth: true
                text: Localization.texts.text(dialog.calendars.length === 0 ? "deviceCalendarNone" : "deviceCalendarChoose")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.text.bodyMedium.font
                color: Theme.colors.onSurfaceVariant
                horizontalAlignment: Text.AlignLeft
            }
            Repeater {
                model: dialog.calendars
                delegate: CheckDelegate {
                    id: tick
                    required property var modelData
                    required property int index
                    objectName: "deviceCalendar_" + modelData.id
                    Layout.fillWidth: true
                    checked: dialog.ticked.indexOf(modelData.id) >= 0
                    onToggled: dialog.setTicked(modelData.id, checked)
                    contentItem: Column {
                        rightPadding: tick.indicator.width + 8
                        Text {
                            text: tick.modelData.name
                            textFormat: Text.PlainText
                            font: Theme.text.bodyLarge.font
                            color: Theme.colors.onSurface
                        }
                        Text {
                            visible: text.length > 0
                            text: tick.modelData.account
                            textFormat: Text.PlainText
                            font: Theme.text.bodySmall.font
                            color: Theme.colors.onSurfaceVariant
                        }
                    }
                }
            }
        }
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight
        background: Item {}
        spacing: 8
        padding: 16
        TextButton {
            objectName: "deviceCalendarCancel"
            text: Localization.texts.text("deviceCalendarCancel")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        FilledButton {
            objectName: "deviceCalendarSave"
            text: Localization.texts.text("deviceCalendarSave")
            onClicked: {
                dialog.close()
                dialog.saved(dialog.ticked)
            }
        }
    }
}
