import QtQuick
import Orvanta

// A reciter's round picture (its initial under it, which stays when the
// picture cannot be loaded) with the selection mark at the end corner.
Item {
    id: badge

    property string initial
    property string photo
    property bool selected
    property string selectedLabel
    property real radius: 28

    implicitWidth: radius * 2
    implicitHeight: radius * 2

    Rectangle {
        anchors.fill: parent
        radius: badge.radius
        color: Theme.colors.primaryContainer
        Accessible.ignored: true
        Text {
            anchors.centerIn: parent
            text: badge.initial
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: Math.round(badge.radius * 0.8)
            font.weight: Font.DemiBold
            color: Theme.colors.onPrimaryContainer
        }
        Image {
            anchors.fill: parent
            visible: status === Image.Ready
            source: badge.photo
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            layer.enabled: false
        }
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
