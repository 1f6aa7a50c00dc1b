import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// One reciter of the picker: badge, name, length and size, download status,
// and the test-play, delete or download button; the seek bar under it while
// its test play sounds. Reads the picker model's roles.
Rectangle {
    id: card
    objectName: "muezzinCard_" + model.id

    required property var model
    signal chosen()
    signal previewToggled()
    signal downloadAsked()
    signal deleteAsked()

    implicitHeight: column.implicitHeight + 24
    radius: 20
    color: model.selected ? Qt.rgba(Theme.colors.primaryContainer.r, Theme.colors.primaryContainer.g,
                                    Theme.colors.primaryContainer.b, 0.55) : "transparent"
    border.width: model.selected ? 1.6 : 1
    border.color: model.selected ? Theme.colors.primary : Theme.colors.outlineVariant

    TapHandler {
        enabled: !card.model.downloading && card.model.playable
        onTapped: card.chosen()
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            MuezzinBadge {
                initial: card.model.initial
                photo: card.model.photo
                selected: card.model.selected
                selectedLabel: Localization.texts.text("adhanPickerSelected")
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: card.model.name
                    textFormat: Text.PlainText
                    // At the start of the interface's reading direction, whatever the name's script.
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    font: Theme.text.titleMedium.font
                    color: Theme.colors.onSurface
                }
                Text {
                    Layout.fillWidth: true
                    visible: text.length > 0
                    text: card.model.line
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.text.bodySmall.font
                    color: Theme.colors.onSurfaceVariant
                }
                Text {
                    objectName: "muezzinStatus"
                    Layout.fillWidth: true
                    visible: text.length > 0
                    text: card.model.status
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    font: Theme.text.bodySmall.font
                    color: card.model.statusIsError ? Theme.colors.error : Theme.colors.onSurfaceVariant
                }
                ProgressBar {
                    objectName: "muezzinDownloadBar"
                    Layout.fillWidth: true
                    visible: card.model.downloading
                    from: 0
                    to: 1
                    value: card.model.progress
                    // Unknown size: the download reports 0 until it knows more.
                    indeterminate: card.model.progress <= 0
                }
            }
            IconButton {
                objectName: "muezzinPlay"
                visible: card.model.playable
                label: Localization.texts.text(card.model.previewing ? "adhanPickerStop" : "adhanPickerPlay")
                iconName: card.model.previewing ? "stop_circle" : "play_circle"
                iconColor: Theme.colors.primary
                onClicked: card.previewToggled()
            }
            IconButton {
                objectName: "muezzinDelete"
                visible: card.model.canDelete
                label: Localization.texts.text("adhanPickerDeleteTooltip")
                iconName: "delete"
                iconColor: Theme.colors.error
                onClicked: card.deleteAsked()
            }
            IconButton {
                objectName: "muezzinDownload"
                visible: !card.model.canDelete && card.model.canDownload
                label: Localization.texts.text("adhanPickerDownload")
                iconName: "download"
                iconColor: Theme.colors.primary
                onClicked: card.downloadAsked()
            }
        }

        Loader {
            objectName: "muezzinSeekLoader"
            Layout.fillWidth: true
            active: card.model.previewing
            visible: active
            sourceComponent: PlaybackSeekBar {}
        }
    }
}
