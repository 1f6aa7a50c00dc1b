import QtQuick
import Orvanta

// One tappable crumb of the breadcrumb row: an optional icon and a label.
Rectangle {
    id: crumb
    property string label
    property string iconName
    signal clicked()

    implicitWidth: content.implicitWidth + 16
    implicitHeight: 36
    radius: height / 2
    color: tap.pressed ? Qt.rgba(Theme.colors.primary.r, Theme.colors.primary.g, Theme.colors.primary.b, 0.16)
                       : hover.hovered ? Qt.rgba(Theme.colors.primary.r, Theme.colors.primary.g, Theme.colors.primary.b, 0.08) : "transparent"

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: crumb.clicked()

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 4
        ShellIcon {
            visible: crumb.iconName !== ""
            name: crumb.iconName
            size: 17
            color: Theme.colors.primary
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: crumb.label
            font: Theme.text.labelLarge.font
            color: Theme.colors.primary
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { id: tap; onTapped: crumb.clicked() }
}
