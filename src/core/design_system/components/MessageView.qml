import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// A centred message for a whole area: an icon in a tinted circle, a title,
// an optional message and an optional action (any button). Scrolls when the
// area is too small.
Flickable {
    id: view

    property string icon
    property string title
    property string message
    property Component action: null

    // Tall enough for its content where a layout sizes it.
    implicitHeight: column.implicitHeight + 48
    contentWidth: width
    contentHeight: Math.max(height, column.implicitHeight + 48)
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    ScrollBar.vertical: ScrollBar { }

    ColumnLayout {
        id: column
        width: Math.min(440, view.width - 48)
        x: (view.width - width) / 2
        y: Math.max(24, (view.height - implicitHeight) / 2)
        spacing: 0

        Rectangle {
            objectName: "messageIconCircle"
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 40 + 32
            implicitHeight: 40 + 32
            radius: width / 2
            color: Theme.colors.primaryContainer
            AppIcon {
                anchors.centerIn: parent
                name: view.icon
                size: 40
                color: Theme.colors.onPrimaryContainer
            }
        }
        Text {
            objectName: "messageTitle"
            Layout.fillWidth: true
            Layout.topMargin: 16
            text: view.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.text.titleMedium.font
            color: Theme.text.titleMedium.color
        }
        Text {
            objectName: "messageText"
            Layout.fillWidth: true
            Layout.topMargin: 8
            visible: view.message.length > 0
            text: view.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.text.bodyMedium.font
            lineHeightMode: Text.FixedHeight
            lineHeight: Theme.text.bodyMedium.lineHeight
            color: Theme.colors.onSurfaceVariant
        }
        Loader {
            objectName: "messageAction"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 24
            active: view.action !== null
            visible: active
            sourceComponent: view.action
        }
    }
}
