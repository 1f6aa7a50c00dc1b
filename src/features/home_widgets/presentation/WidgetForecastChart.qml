import QtQuick
import QtQuick.Layouts
import Orvanta

// The forecast chart of a weather preview: the drawing (bars or a line over
// rain columns) and under it one caption per point, the condition icon over
// the weekday or the hour. The first point is at the start edge: at the right
// in Persian and Arabic.
ColumnLayout {
    id: chart
    objectName: "widgetForecastChart"

    property HomeWidgetPreviewModel preview: null
    property bool daily: true
    property real textScale: 1
    property real chartHeight: daily ? 112 : 148
    property bool dayNumbers: false
    readonly property color ink: preview ? preview.foreground : "white"
    readonly property bool rightToLeft: LayoutMirroring.enabled
    readonly property var captions: preview ? preview.chartCaptions : []

    spacing: 2

    Item {
        Layout.fillWidth: true
        Layout.preferredHeight: chart.chartHeight

        // The labels of the highest temperatures stand above the drawing
        // (up to 19 above its top edge), over the header's margin.
        WidgetForecastCanvas {
            objectName: "widgetForecastCanvas"
            y: -topOverflow
            width: parent.width
            height: parent.height + topOverflow
            topOverflow: 20
            preview: chart.preview
            daily: chart.daily
            color: chart.ink
            textScale: chart.textScale
            rightToLeft: chart.rightToLeft
        }
    }

    RowLayout {
        objectName: "dailyCaptions"
        visible: chart.daily
        Layout.fillWidth: true
        spacing: 0
        Repeater {
            model: chart.daily ? chart.captions : []
            delegate: ColumnLayout {
                required property var modelData
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                spacing: 0
                AppIcon { Layout.alignment: Qt.AlignHCenter; name: modelData.icon; size: 26; color: chart.ink }
                Item { implicitHeight: 5 }
                Text {
                    Layout.fillWidth: true
                    text: modelData.caption
                    textFormat: Text.PlainText
                    font.pixelSize: 12 * chart.textScale
                    font.weight: Font.DemiBold
                    color: chart.ink
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignHCenter
                }
                Text {
                    Layout.fillWidth: true
                    visible: chart.dayNumbers
                    text: visible ? modelData.dayNumber : ""
                    textFormat: Text.PlainText
                    font.pixelSize: 11 * chart.textScale
                    color: Qt.rgba(chart.ink.r, chart.ink.g, chart.ink.b, 0.8)
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignHCenter
                }
            }
        }
    }

    Item {
        id: hourly
        objectName: "hourlyCaptions"
        visible: !chart.daily
        Layout.fillWidth: true
        implicitHeight: chart.daily ? 0 : chart.textScale * 26 + 20
        Repeater {
            model: chart.daily ? [] : chart.captions
            delegate: Column {
                required property var modelData
                required property int index
                objectName: "hourlyCaption" + index
                x: chart.preview ? chart.preview.hourlyCaptionLeft(index, hourly.width, chart.rightToLeft) : 0
                width: 36
                spacing: 2
                AppIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: modelData.icon
                    size: 26 * chart.textScale
                    color: chart.ink
                }
                Text {
                    width: parent.width
                    text: modelData.caption
                    textFormat: Text.PlainText
                    font.pixelSize: 12 * chart.textScale
                    font.weight: Font.DemiBold
                    color: chart.ink
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignHCenter
                }
            }
        }
    }
}
