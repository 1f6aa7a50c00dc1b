import QtQuick
import QtQuick.Layouts
import Orvanta

// One row of the reliability screen's playback report: an icon, a title
// with an optional line under it, and the time at the end.
RowLayout {
    id: row

    property string icon
    property string title
    property string subtitle
    property string time

    spacing: 12

    AppIcon {
        Layout.alignment: Qt.AlignVCenter
        name: row.icon
        size: 20
        color: Theme.colors.onSurfaceVariant
    }
    ColumnLayout {
        Layout.fillWidth: true
        Layout.topMargin: 8
        Layout.bottomMargin: 8
        spacing: 2
        Text {
            objectName: "reportRowTitle"
            Layout.fillWidth: true
            text: row.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.text.bodyMedium.font
            color: Theme.colors.onSurface
        }
        Text {
            objectName: "reportRowSubtitle"
            visible: row.subtitle.length > 0
            Layout.fillWidth: true
            text: row.subtitle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.text.bodySmall.font
            color: Theme.colors.onSurfaceVariant
        }
    }
    Text {
        objectName: "reportRowTime"
        Layout.alignment: Qt.AlignVCenter
        text: row.time
        textFormat: Text.PlainText
        font: Theme.text.labelMedium.font
        color: Theme.colors.onSurfaceVariant
    }
}
