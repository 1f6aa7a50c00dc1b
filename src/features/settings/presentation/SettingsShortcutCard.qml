import QtQuick
import QtQuick.Layouts
import Orvanta

// A card that opens another screen: leading icon, title, optional subtitle
// in the hint style, and a chevron that points the reading way.
Rectangle {
    id: card

    property string icon
    property string title
    property string subtitle

    signal clicked()

    implicitHeight: Math.max(64, row.implicitHeight + 24)
    radius: Theme.cardRadius
    color: tap.pressed ? Qt.tint(Theme.cardColor, Qt.rgba(Theme.colors.onSurface.r, Theme.colors.onSurface.g,
                                                          Theme.colors.onSurface.b, 0.08))
                       : Theme.cardColor
    border.width: 1
    border.color: Theme.cardBorderColor
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.description: subtitle
    Accessible.onPressAction: card.clicked()

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 16

        AppIcon {
            name: card.icon
            color: Theme.colors.primary
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "shortcutTitle"
                Layout.fillWidth: true
                text: card.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.text.titleMedium.font
                color: Theme.text.titleMedium.color
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                objectName: "shortcutSubtitle"
                Layout.fillWidth: true
                visible: card.subtitle.length > 0
                text: card.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.text.settingsHint.font
                lineHeightMode: Text.FixedHeight
                lineHeight: Theme.text.settingsHint.lineHeight
                color: Theme.text.settingsHint.color
                horizontalAlignment: Text.AlignLeft
            }
        }
        AppIcon {
            name: "chevron_right"
            mirrorInRightToLeft: true
            color: Theme.colors.onSurfaceVariant
        }
    }

    MouseArea {
        id: tap
        anchors.fill: parent
        onClicked: card.clicked()
    }
}
