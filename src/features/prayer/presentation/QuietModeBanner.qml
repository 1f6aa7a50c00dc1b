import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// The strip under the home screen's app bar while a quiet mode is in force:
// the mode's text and "Restore sound", which sets the normal mode.
Rectangle {
    id: banner
    objectName: "quietModeBanner"

    readonly property bool night: quiet.mode === 1

    // Shown while the audio mode has an end.
    visible: quiet.untilMs > 0
    implicitHeight: 44
    color: night ? Theme.colors.secondaryContainer : Theme.colors.errorContainer

    QuietModeModel {
        id: quiet
        onFinished: function (ok) { if (!ok) snack.show(Localization.texts.text("quietFailed")) }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        spacing: 8
        AppIcon {
            name: banner.night ? "dark_mode" : "notifications_paused"
            size: 20
            color: label.color
        }
        Text {
            id: label
            objectName: "quietBannerText"
            Layout.fillWidth: true
            text: Localization.texts.text(banner.night ? "quietNight" : "quietBannerMeeting")
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font: Theme.text.bodyMedium.font
            color: banner.night ? Theme.colors.onSecondaryContainer : Theme.colors.onErrorContainer
        }
        Button {
            id: restore
            objectName: "quietRestoreButton"
            enabled: !quiet.busy
            flat: true
            implicitHeight: 36
            leftPadding: 12
            rightPadding: 12
            text: Localization.texts.text("quietRestore")
            onClicked: quiet.apply(0, 0)
            contentItem: RowLayout {
                spacing: 6
                AppIcon { name: "volume_up"; size: 18; color: label.color }
                Text {
                    text: restore.text
                    textFormat: Text.PlainText
                    font: Theme.text.labelLarge.font
                    color: label.color
                }
            }
            background: Rectangle {
                radius: 18
                color: label.color
                opacity: restore.down ? 0.12 : restore.hovered ? 0.08 : 0
            }
        }
    }

    // At the bottom of the page that holds the banner.
    ShellSnackBar {
        id: snack
        parent: banner.parent
        z: 1000
    }
}
