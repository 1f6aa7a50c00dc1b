import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// One occasion's title in its colours: plain text, or a rounded box in its
// own colour (or a light wash of its mood's colour) with the mood icon.
Item {
    id: view

    property string text
    property bool hasFill: false
    property color fill: "transparent"
    property color textColor: Theme.colors.onSurface
    property bool bold: false
    property string moodIcon
    property string moodTooltip
    property color iconColor: textColor

    implicitWidth: hasFill ? box.implicitWidth : plain.implicitWidth
    implicitHeight: hasFill ? box.implicitHeight : plain.implicitHeight

    Text {
        id: plain
        objectName: "occasionTitlePlain"
        visible: !view.hasFill
        width: view.width
        text: view.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: Theme.fontFamily
        font.pixelSize: Theme.text.bodyMedium.font.pixelSize
        font.weight: view.bold ? Font.Bold : Font.Normal
        color: view.textColor
        horizontalAlignment: Text.AlignLeft
    }

    Rectangle {
        id: box
        objectName: "occasionTitleBox"
        visible: view.hasFill
        // As wide as its text, at the start side (the right one right to left).
        anchors.left: parent.left
        width: Math.min(view.width, implicitWidth)
        implicitWidth: row.implicitWidth + 20
        implicitHeight: row.implicitHeight + 14
        radius: 10
        color: view.fill
        RowLayout {
            id: row
            anchors.left: parent.left
            anchors.leftMargin: 10
            y: 7
            width: box.width - 20
            spacing: 7
            AppIcon {
                objectName: "occasionMoodIcon"
                visible: view.moodIcon.length > 0
                name: view.moodIcon
                size: 17
                color: view.iconColor
                Layout.alignment: Qt.AlignTop
                HoverHandler { id: iconHover }
                ToolTip.visible: iconHover.hovered
                ToolTip.text: view.moodTooltip
            }
            Text {
                Layout.fillWidth: true
                text: view.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: Theme.text.bodyMedium.font.pixelSize
                font.weight: view.bold ? Font.Bold : Font.Normal
                color: view.textColor
                horizontalAlignment: Text.AlignLeft
            }
        }
    }
}
