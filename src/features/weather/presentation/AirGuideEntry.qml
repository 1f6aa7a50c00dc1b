import QtQuick
import QtQuick.Layouts
import Orvanta

// One entry of the guide: an icon or a colour dot, the title with an
// optional range pill (always left to right), and the description.
Rectangle {
    id: entry

    property string iconName
    property color dotColor: "transparent"
    property string title
    property string range
    property string description

    radius: 14
    color: Theme.colors.surfaceContainer
    implicitHeight: row.implicitHeight + 24

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        spacing: 12
        Item {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 2
            width: 18
            height: 18
            AppIcon { visible: entry.iconName !== ""; anchors.centerIn: parent; name: entry.iconName; size: 18; color: Theme.colors.primary }
            Rectangle { visible: entry.iconName === ""; anchors.fill: parent; radius: 9; color: entry.dotColor }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Flow {
                Layout.fillWidth: true
                spacing: 8
                Text {
                    text: entry.title
                    textFormat: Text.PlainText
                    font: Theme.text.titleSmall.font
                    color: Theme.colors.onSurface
                }
                Rectangle {
                    objectName: "airGuideRange"
                    visible: entry.range !== ""
                    radius: height / 2
                    color: Theme.colors.surface
                    width: rangeText.implicitWidth + 16
                    height: rangeText.implicitHeight + 4
                    Text {
                        id: rangeText
                        anchors.centerIn: parent
                        // Ranges read left to right in every language.
                        text: "\u2066" + entry.range + "\u2069"
                        textFormat: Text.PlainText
                        font: Theme.text.labelMedium.font
                        color: Theme.colors.onSurface
                    }
                }
            }
            Text {
                Layout.fillWidth: true
                text: entry.description
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.text.bodyMedium.font
                color: Theme.colors.onSurfaceVariant
                horizontalAlignment: Text.AlignLeft
            }
        }
    }
}
