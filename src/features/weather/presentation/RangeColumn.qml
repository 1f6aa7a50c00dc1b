import QtQuick
import Orvanta

// One day's temperature range on the strip's shared scale: the high, the bar
// (coloured from the high's temperature down to the low's) and the low,
// placed by the flexes the model computed; "–" without a range.
Item {
    id: range

    required property var day   // a day of WeatherDetailsModel.days

    readonly property bool hasRange: day.topFlex !== undefined
    readonly property real textsHeight: highLabel.implicitHeight + lowLabel.implicitHeight + 4
    readonly property real free: Math.max(0, height - textsHeight)

    Text {
        visible: !range.hasRange
        anchors.centerIn: parent
        text: "\u2013"
        font: Theme.text.titleMedium.font
        color: Theme.colors.onSurface
    }

    Column {
        visible: range.hasRange
        width: parent.width
        Item { width: 1; height: range.hasRange ? range.free * range.day.topFlex / 1000 : 0 }
        Text {
            id: highLabel
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: range.day.highText
            textFormat: Text.PlainText
            font: Theme.text.titleSmall.font
            color: Theme.colors.onSurface
            maximumLineCount: 1
        }
        Item { width: 1; height: 2 }
        Rectangle {
            objectName: "rangeBar"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 8
            height: range.hasRange ? range.free * range.day.barFlex / 1000 : 0
            radius: 4
            gradient: Gradient {
                GradientStop { position: 0; color: range.day.highColor || "transparent" }
                GradientStop { position: 1; color: range.day.lowColor || "transparent" }
            }
        }
        Item { width: 1; height: 2 }
        Text {
            id: lowLabel
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: range.day.lowText
            textFormat: Text.PlainText
            font: Theme.text.titleSmall.font
            color: Theme.colors.onSurfaceVariant
            maximumLineCount: 1
        }
    }
}
