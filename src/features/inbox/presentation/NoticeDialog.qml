import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Orvanta

// Pages through notices: marks each seen as it is shown, and lets the user
// answer surveys. The notices are those it was opened with.
//
//   NoticeDialog { id: dialog }
//   dialog.openWith([notice, …])
Popup {
    id: dialog
    objectName: "noticeDialog"

    property var texts: Localization.texts
    function openWith(notices) {
        pages.notices = notices
        open()
        pages.showFirst()
    }

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(440, (parent ? parent.width : 440) - 32)
    height: Math.min(640, (parent ? parent.height : 640) - 32, column.implicitHeight + 2 * padding)
    modal: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    readonly property var notice: pages.current
    readonly property bool survey: notice.survey === true
    readonly property bool answered: notice.answered === true

    NoticeDialogModel {
        id: pages
        onSubmitted: function (accepted) { if (accepted) dialog.close() }
    }

    background: Rectangle {
        radius: 28
        color: Theme.colors.surfaceContainerHigh
    }

    contentItem: ColumnLayout {
        id: column
        // The overlay is outside the window content's mirroring.
        LayoutMirroring.enabled: Localization.rightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 12
            AppIcon {
                name: dialog.survey ? "ballot" : "mail"
                color: Theme.colors.primary
            }
            Text {
                objectName: "noticeTitle"
                Layout.fillWidth: true
                text: dialog.notice.title || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.text.titleMedium.font
                color: Theme.colors.onSurface
                horizontalAlignment: Text.AlignLeft
            }
            IconButton {
                objectName: "noticeClose"
                iconName: "close"
                label: dialog.texts.text("inboxClose")
                onClicked: dialog.close()
            }
        }

        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: body.implicitHeight
            contentHeight: body.implicitHeight
            clip: true
            ColumnLayout {
                id: body
                width: parent.width
                spacing: 12
                Text {
                    objectName: "noticeBody"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    visible: text.length > 0
                    text: dialog.notice.body || ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.text.bodyMedium.font
                    color: Theme.colors.onSurface
                    horizontalAlignment: Text.AlignLeft
                }
                Repeater {
                    model: dialog.notice.questions || []
                    delegate: ColumnLayout {
                        id: question
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.leftMargin: 16
                        Layout.rightMargin: 16
                        spacing: 4
                        Text {
                            Layout.fillWidth: true
                            text: question.modelData.text
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: Theme.text.titleSmall.font
                            color: Theme.colors.onSurface
                            horizontalAlignment: Text.AlignLeft
                        }
                        Repeater {
                            model: question.modelData.single ? question.modelData.options : []
                            delegate: ThemedRadioButton {
                                required property string modelData
                                Layout.fillWidth: true
                                text: modelData
                                checked: pages.answers[question.modelData.id] === modelData
                                onClicked: if (!dialog.answered) pages.setAnswer(question.modelData.id, modelData)
                            }
                        }
                        OutlinedTextField {
                            objectName: "answer_" + question.modelData.id
                            visible: !question.modelData.single
                            Layout.fillWidth: true
                            enabled: !dialog.answered
                            placeholderText: dialog.texts.text("inboxAnswerHint")
                            text: pages.answers[question.modelData.id] || ""
                            onTextEdited: pages.setAnswer(question.modelData.id, text)
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            spacing: 4
            Text {
                objectName: "noticePosition"
                visible: pages.count > 1
                text: (pages.index + 1) + "/" + pages.count
                textFormat: Text.PlainText
                font: Theme.text.labelLarge.font
                color: Theme.colors.onSurfaceVariant
            }
            // The arrows point the way the pages run: backwards is to the
            // right when reading right to left.
            IconButton {
                objectName: "noticePrevious"
                visible: pages.count > 1
                enabled: pages.index > 0
                opacity: enabled ? 1 : 0.38
                iconName: Localization.rightToLeft ? "chevron_right" : "chevron_left"
                label: dialog.texts.text("inboxPrevious")
                onClicked: pages.previous()
            }
            IconButton {
                objectName: "noticeNext"
                visible: pages.count > 1
                enabled: pages.index < pages.count - 1
                opacity: enabled ? 1 : 0.38
                iconName: Localization.rightToLeft ? "chevron_left" : "chevron_right"
                label: dialog.texts.text("inboxNext")
                onClicked: pages.next()
            }
            Item { Layout.fillWidth: true }
            FilledButton {
                objectName: "noticeSubmit"
                visible: dialog.survey && !dialog.answered
                text: dialog.texts.text("inboxSubmit")
                onClicked: pages.submit()
            }
            TextButton {
                objectName: "noticeCloseButton"
                visible: !(dialog.survey && !dialog.answered)
                text: dialog.texts.text("inboxClose")
                onClicked: dialog.close()
            }
        }
    }
}
