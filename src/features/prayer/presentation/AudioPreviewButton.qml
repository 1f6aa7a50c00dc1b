import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// Plays a sound once from a settings screen and stops it again. Only one
// preview button of the application is active at a time.
//
//   AudioPreviewButton { sounds: ["raw:voice_middle_name_fajr"]; volume: 0.8; onMessage: (t) => snack.show(t) }
Button {
    id: button
    objectName: "audioPreviewButton"

    property alias sounds: preview.sounds
    property alias volume: preview.volume
    property alias body: preview.body
    property alias showNotification: preview.showNotification
    property alias prayerTime: preview.prayerTime
    // A plain property, not an alias: the model notifies all its request
    // fields together, and the idle text (which feeds the title) must not
    // hear of its own write.
    property bool test: false
    property string label
    // The title given to the player; the button text when empty.
    property string playTitle
    readonly property alias active: preview.active
    signal message(string text)

    readonly property string idleText: label.length > 0 ? label
        : Localization.texts.text(button.test ? "adhanPickerPlay" : "playbackPreview")

    AudioPreviewModel {
        id: preview
        test: button.test
        title: button.playTitle.length > 0 ? button.playTitle : button.idleText
        onMessage: (text) => button.message(text)
    }

    enabled: preview.enabled
    text: preview.active ? Localization.texts.text("adhanPickerStop") : idleText
    implicitHeight: 40
    leftPadding: 16
    rightPadding: 16
    font: Theme.text.labelLarge.font
    onClicked: preview.press()

    contentItem: RowLayout {
        spacing: 8
        AppIcon {
            name: preview.active ? "stop_circle" : "play_circle"
            size: 18
            color: caption.color
        }
        Text {
            // Not "label": that id would hide the property of the same name.
            id: caption
            text: button.text
            textFormat: Text.PlainText
            font: button.font
            color: button.enabled ? Theme.colors.primary
                                  : Qt.rgba(Theme.colors.onSurface.r, Theme.colors.onSurface.g, Theme.colors.onSurface.b, 0.38)
        }
    }
    background: Rectangle {
        radius: 20
        color: "transparent"
        border.width: 1
        border.color: Theme.colors.outline
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.colors.primary
            opacity: button.down ? 0.12 : button.hovered ? 0.08 : 0
        }
    }
}
