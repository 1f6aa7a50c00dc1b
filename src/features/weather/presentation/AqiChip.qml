import QtQuick
import QtQuick.Layouts
import Orvanta

// One air-quality reading as a pill in the colour of its category.
Rectangle {
    id: chip

    property string text
    property string accessibleText
    property color tint: "#616161"

    implicitWidth: Math.min(row.implicitWidth + 24, parent ? parent.width : row.implicitWidth + 24)
    implicitHeight: row.implicitHeight + 12
    radius: height / 2
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.12)
    border.width: 1
    border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.5)

    Accessible.role: Accessible.StaticText
    Accessible.name: accessibleText

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 4
        AppIcon {
            name: "air"
            size: 18
            color: chip.tint
            Layout.alignment: Qt.AlignVCenter
        }
        Text {
            objectName: "aqiChipText"
            Layout.fillWidth: true
            text: chip.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: Theme.text.labelMedium.font.family
            font.pixelSize: Theme.text.labelMedium.font.pixelSize
            font.weight: Font.DemiBold
            color: chip.tint
            Accessible.ignored: true
        }
    }
}
