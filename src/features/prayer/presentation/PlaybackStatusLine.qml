import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// One line about the native player's next playback, at the start of its row;
// a press opens the reliability screen. It takes no space while there is
// nothing to say, which in this build (an empty status map) is always.
Item {
    id: line
    objectName: "playbackStatusLine"

    // The speaking clock's line; else the prayer line (prayer zone).
    property alias clockLine: status.clockLine
    readonly property alias statusModel: status
    signal openRoute(string path, var extra)

    visible: status.shown
    implicitWidth: status.shown ? button.implicitWidth : 0
    implicitHeight: status.shown ? button.implicitHeight : 0

    PlaybackStatusLineModel { id: status }

    Button {
        id: button
        objectName: "playbackStatusButton"
        anchors.left: parent.left
        width: Math.min(implicitWidth, line.width)
        flat: true
        leftPadding: 8
        rightPadding: 8
        implicitHeight: 36
        Accessible.name: status.text
        onClicked: line.openRoute("/prayer-settings/reliability", false)

        contentItem: RowLayout {
            spacing: 6
            AppIcon {
                objectName: "playbackStatusIcon"
                name: status.muted ? "volume_off" : "alarm"
                size: 18
                color: Theme.colors.primary
            }
            Text {
                objectName: "playbackStatusText"
                Layout.fillWidth: true
                text: status.text
                textFormat: Text.PlainText
                maximumLineCount: 1
                // One line that shrinks to fit.
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 10
                font: Theme.text.labelMedium.font
                color: Theme.colors.primary
            }
        }
        background: Rectangle {
            radius: 18
            color: Theme.colors.primary
            opacity: button.down ? 0.12 : button.hovered ? 0.08 : 0
        }
    }
}
