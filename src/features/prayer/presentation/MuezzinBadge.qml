import QtQuick
import Orvanta

// A reciter's avatar in the reciter picker (radius 28) with, when selected,
// the selection mark over its bottom corner at the end of the reading
// direction.
Item {
    id: badge

    property string initial
    property string photo
    property bool selected
    property string selectedLabel
    readonly property real radius: 28

    implicitWidth: radius * 2
    implicitHeight: radius * 2

    MuezzinAvatar {
        anchors.fill: parent
        radius: badge.radius
        initial: badge.initial
        photo: badge.photo
    }

    Rectangle {
        objectName: "muezzinSelectedMark"
        visible: badge.selected
        width: 22
        height: 22
        radius: 11
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: -2
        anchors.bottomMargin: -2
        color: Theme.colors.primary
        border.width: 2
        border.color: Theme.colors.surface
        Accessible.role: Accessible.StaticText
        Accessible.name: badge.selectedLabel
        AppIcon {
            anchors.centerIn: parent
            name: "check"
            size: 14
            color: Theme.colors.onPrimary
        }
    }
}
