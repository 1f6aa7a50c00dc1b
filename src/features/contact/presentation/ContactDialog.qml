import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Orvanta

// Sends a message to support: an optional mobile number, a subject and the
// message. While sending nothing can be changed or closed; after a
// successful send only a note about replies remains. Reopening starts empty.
Popup {
    id: dialog
    objectName: "contactDialog"

    property var texts: Localization.texts
    // Mirrors the open form's state: no closing while it sends.
    property bool sending: false

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(480, (parent ? parent.width : 480) - 32)
    height: Math.min(implicitHeight, (parent ? parent.height : 640) - 32)
    modal: true
    padding: 0
    // A tap outside never dismisses it: a half-written message is not lost.
    closePolicy: sending ? Popup.NoAutoClose : Popup.CloseOnEscape
    onClosed: formLoader.active = false
    onAboutToShow: formLoader.active = true

    background: Rectangle {
        radius: 20
        color: Theme.colors.surfaceContainerHigh
        clip: true
    }

    contentItem: Loader {
        id: formLoader
        // The overlay is outside the window content's mirroring.
        LayoutMirroring.enabled: Localization.rightToLeft
        LayoutMirroring.childrenInherit: true
        active: false
        sourceComponent: content
    }

    Component {
        id: content
        ColumnLayout {
            spacing: 0
            // A fresh form state for every opening.
            ContactFormModel {
                id: form
                onChanged: dialog.sending = form.sending
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: header.implicitHeight + 24
                color: Theme.colors.primaryContainer
                radius: 20
                RowLayout {
                    id: header
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.margins: 12
                    spacing: 12
                    Rectangle {
                        implicitWidth: 36
                        implicitHeight: 36
                        radius: 18
                        color: Theme.colors.primary
                        AppIcon {
                            anchors.centerIn: parent
                            name: form.result === "sent" ? "check" : "mark_email_unread"
                            size: 20
                            color: Theme.colors.onPrimary
                        }
                    }
                    Text {
                        objectName: "contactTitle"
                        Layout.fillWidth: true
                        text: dialog.texts.text(form.result === "sent" ? "contactSentTitle" : "contactTitle")
                        textFormat: Text.PlainText
                        font: Theme.text.titleMedium.font
                        color: Theme.colors.onPrimaryContainer
                        horizontalAlignment: Text.AlignLeft
                    }
                    ToolButton {
                        objectName: "contactClose"
                        enabled: !form.sending
                        Accessible.name: dialog.texts.text("inboxClose")
                        ToolTip.text: dialog.texts.text("inboxClose")
                        ToolTip.visible: hovered
                        contentItem: AppIcon { name: "close"; color: Theme.colors.onPrimaryContainer }
                        background: Rectangle {
                            implicitWidth: 40
                            implicitHeight: 40
                            radius: 20
                            color: Theme.colors.onPrimaryContainer
                            opacity: parent.down ? 0.12 : parent.hovered ? 0.08 : 0
                        }
                        onClicked: dialog.close()
                    }
                }
            }

            Text {
                objectName: "contactAfterSending"
                visible: form.result === "sent"
                Layout.fillWidth: true
                Layout.margins: 24
                text: dialog.texts.text("contactAfterSending")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.text.bodyLarge.font
                color: Theme.colors.onSurface
                horizontalAlignment: Text.AlignLeft
            }

            ColumnLayout {
                visible: form.result !== "sent"
                Layout.fillWidth: true
                Layout.margins: 20
                spacing: 8

                OutlinedTextField {
                    id: mobile
                    objectName: "contactMobile"
                    Layout.fillWidth: true
                    enabled: !form.sending
                    placeholderText: dialog.texts.text("contactMobile")
                    hasError: mobileError.visible
                    inputMethodHints: Qt.ImhDialableCharactersOnly
                    LayoutMirroring.enabled: false
                    horizontalAlignment: TextInput.AlignLeft
                    onAccepted: subject.forceActiveFocus()
                }
                Text {
                    id: mobileError
                    readonly property string error: form.live ? form.mobileError(mobile.text) : ""
                    visible: error.length > 0
                    text: error
                    textFormat: Text.PlainText
                    font: Theme.text.bodySmall.font
                    color: Theme.colors.error
                }
                OutlinedTextField {
                    id: subject
                    objectName: "contactSubject"
                    Layout.fillWidth: true
                    enabled: !form.sending
                    maximumLength: 120
                    placeholderText: dialog.texts.text("contactSubject")
                    hasError: subjectError.visible
                    onAccepted: message.forceActiveFocus()
                }
                Text {
                    id: subjectError
                    readonly property string error: form.live ? form.subjectError(subject.text) : ""
                    visible: error.length > 0
                    text: error
                    textFormat: Text.PlainText
                    font: Theme.text.bodySmall.font
                    color: Theme.colors.error
                }
                ScrollView {
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.min(Math.max(message.implicitHeight, 3 * 24 + 16), 6 * 24 + 16)
                    TextArea {
                        id: message
                        objectName: "contactMessage"
                        enabled: !form.sending
                        wrapMode: TextEdit.Wrap
                        placeholderText: dialog.texts.text("contactMessage")
                        font: Theme.text.bodyLarge.font
                        color: Theme.colors.onSurface
                        placeholderTextColor: Theme.colors.onSurfaceVariant
                        background: Rectangle {
                            implicitHeight: 52
                            radius: 8
                            color: "transparent"
                            border.width: message.activeFocus ? 2 : 1
                            border.color: messageError.text.length > 0 ? Theme.colors.error
                                          : message.activeFocus ? Theme.colors.primary : Theme.colors.outline
                        }
                        // The limit holds while typing, as in a field with a maximum length.
                        onTextChanged: if (length > 3000) remove(3000, length)
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    Text {
                        id: messageError
                        Layout.fillWidth: true
                        readonly property string error: form.live ? form.messageError(message.text) : ""
                        text: error
                        textFormat: Text.PlainText
                        font: Theme.text.bodySmall.font
                        color: Theme.colors.error
                    }
                    Text {
                        objectName: "contactCounter"
                        text: message.length + "/3000"
                        textFormat: Text.PlainText
                        font: Theme.text.bodySmall.font
                        color: Theme.colors.onSurfaceVariant
                    }
                }
                Text {
                    objectName: "contactResult"
                    visible: text.length > 0
                    Layout.fillWidth: true
                    text: form.resultMessage
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.text.bodyMedium.font
                    color: Theme.colors.error
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
                FilledButton {
                    objectName: "contactSend"
                    Layout.fillWidth: true
                    enabled: !form.sending
                    iconName: form.sending ? "" : "send"
                    text: dialog.texts.text(form.sending ? "contactSending" : "contactSend")
                    onClicked: {
                        dialog.forceActiveFocus()
                        form.submit(mobile.text, subject.text, message.text)
                    }
                    BusyIndicator {
                        anchors.verticalCenter: parent.verticalCenter
                        x: 16
                        width: 18
                        height: 18
                        padding: 0
                        visible: form.sending
                        running: form.sending
                    }
                }
            }
        }
    }
}
