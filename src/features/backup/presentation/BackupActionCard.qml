import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// One action of the backup screen: icon, title, description and a button
// that carries the icon and title; while the action runs a small spinner
// takes the icon's place.
Rectangle {
    id: card

    property string icon
    property string title
    property string description
    property bool busy: false
    property bool primary: false

    signal triggered()

    implicitHeight: column.implicitHeight + 40
    radius: Theme.cardRadius
    color: Theme.cardColor
    border.width: 1
    border.color: Theme.cardBorderColor

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 20
        spacing: 12

        RowLayout {
            spacing: 12
            AppIcon {
                name: card.icon
                color: Theme.colors.primary
            }
            Text {
                Layout.fillWidth: true
                text: card.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.text.titleMedium.font
                color: Theme.text.titleMedium.color
                horizontalAlignment: Text.AlignLeft
            }
        }
        Text {
            Layout.fillWidth: true
            text: card.description
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.text.bodyMedium.font
            color: Theme.colors.onSurfaceVariant
            horizontalAlignment: Text.AlignLeft
        }
        Button {
            id: button
            objectName: card.objectName + "Button"
            Layout.alignment: Qt.AlignLeft
            enabled: card.enabled
            implicitHeight: 48
            leftPadding: 24
            rightPadding: 24
            font: Theme.text.labelLarge.font
            Accessible.name: card.title
            onClicked: card.triggered()

            readonly property color foreground: !enabled
                ? Qt.rgba(Theme.colors.onSurface.r, Theme.colors.onSurface.g, Theme.colors.onSurface.b, 0.38)
                : card.primary ? Theme.colors.onPrimary : Theme.colors.primary

            contentItem: RowLayout {
                spacing: 8
                Item {
                    implicitWidth: 18
                    implicitHeight: 18
                    AppIcon {
                        anchors.centerIn: parent
                        visible: !card.busy
                        name: card.icon
                        size: 18
                        color: button.foreground
                    }
                    BusyIndicator {
                        objectName: card.objectName + "Spinner"
                        anchors.fill: parent
                        visible: card.busy
                        running: card.busy
                        padding: 0
                    }
                }
                Text {
                    text: card.title
                    textFormat: Text.PlainText
                    font: button.font
                    color: button.foreground
                }
            }
            background: Rectangle {
                implicitHeight: 48
                radius: 14
                color: !card.primary ? "transparent"
                     : button.enabled ? Theme.colors.primary
                     : Qt.rgba(Theme.colors.onSurface.r, Theme.colors.onSurface.g, Theme.colors.onSurface.b, 0.12)
                border.width: card.primary ? 0 : 1
                border.color: Theme.colors.outline
            }
        }
    }
}
