import QtQuick
import QtQuick.Layouts
import Orvanta

// The preview of the two air-quality widgets with fixed sample values: the
// daily chart (seven band bars) or the summary (three dials). Laid out left
// to right in English and right to left otherwise, whatever the page uses.
Item {
    id: air
    objectName: "airWidgetPreview"

    property HomeWidgetPreviewModel preview: null
    readonly property bool summary: preview !== null && preview.kind === "airSummary"
    readonly property color fg: preview ? preview.foreground : "white"
    readonly property real fontScale: preview ? preview.fontScale : 1

    LayoutMirroring.enabled: preview ? preview.rightToLeft : false
    LayoutMirroring.childrenInherit: true

    implicitWidth: 320
    implicitHeight: (summary ? 62 : daily.implicitHeight) + 2 * 12

    component AirText: Text {
        property real size: 11
        property bool bold: false
        property real line: 1.0
        textFormat: Text.PlainText
        font.pixelSize: size * air.fontScale
        font.weight: bold ? Font.Bold : Font.Normal
        lineHeight: line
        color: air.fg
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    component ToolSquare: Rectangle {
        property string icon
        property real iconSize: 15
        radius: 20
        color: Qt.rgba(air.fg.r, air.fg.g, air.fg.b, 0.09)
        AppIcon { anchors.centerIn: parent; name: parent.icon; size: parent.iconSize; color: air.fg }
    }

    WidgetCardBackground {
        anchors.fill: parent
        anchors.margins: -inset
        // No shadow: room for the edge's smoothing only.
        inset: 2
        diagonal: false
        // Left to right on the screen, whatever the language.
        start: air.preview ? air.preview.gradientStart : "transparent"
        middle: air.preview ? air.preview.gradientMiddle : "transparent"
        end: air.preview ? air.preview.gradientEnd : "transparent"
    }

    ColumnLayout {
        id: daily
        objectName: "airDailyPreview"
        visible: !air.summary
        x: 12
        y: 12
        width: air.width - 24
        spacing: 4

        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            AirText {
                objectName: "airCityText"
                Layout.fillWidth: true
                text: air.preview ? air.preview.airCity : ""
                size: 14
                bold: true
                horizontalAlignment: Text.AlignLeft
            }
            AirText {
                objectName: "airNowText"
                text: air.preview ? air.preview.airNowText : ""
                size: 12
                bold: true
            }
            ToolSquare { implicitWidth: 27; implicitHeight: 27; Layout.leftMargin: 3; icon: "refresh" }
            ToolSquare { implicitWidth: 27; implicitHeight: 27; Layout.leftMargin: 3; icon: "tune" }
        }

        RowLayout {
            objectName: "airBars"
            Layout.fillWidth: true
            spacing: 4
            Repeater {
                model: air.preview && !air.summary ? air.preview.airBars : []
                delegate: ColumnLayout {
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignBottom
                    spacing: 2
                    AirText {
                        Layout.alignment: Qt.AlignHCenter
                        text: modelData.text
                        size: 11
                        bold: true
                    }
                    AirWidgetBar {
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: 18
                        implicitHeight: modelData.height
                        value: modelData.value
                    }
                    AirText {
                        Layout.fillWidth: true
                        text: modelData.day
                        size: 9
                        horizontalAlignment: Text.AlignHCenter
                    }
                }
            }
        }
    }

    RowLayout {
        objectName: "airSummaryPreview"
        visible: air.summary
        x: 12
        y: 12
        width: air.width - 24
        height: 62
        spacing: 4

        Repeater {
            model: air.summary ? air.preview.airGauges : []
            delegate: Item {
                required property var modelData
                required property int index
                objectName: "airGauge" + index
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.fillHeight: true
                AqiDial {
                    anchors.fill: parent
                    aqi: modelData.value
                    wide: true
                    trackColor: Qt.rgba(air.fg.r, air.fg.g, air.fg.b, 0.13)
                }
                // Centred a little below the middle, scaled down to fit.
                Item {
                    id: box
                    width: parent.width * 0.72
                    height: parent.height * 0.62
                    x: (parent.width - width) / 2
                    y: (parent.height - height) / 2 * 1.08
                    Column {
                        id: gaugeText
                        anchors.centerIn: parent
                        spacing: 2
                        scale: Math.min(1, box.width / Math.max(1, implicitWidth), box.height / Math.max(1, implicitHeight))
                        AirText {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: modelData.text
                            size: 23
                            bold: true
                            line: 0.95
                        }
                        AirText {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: modelData.label
                            size: 11
                        }
                    }
                }
            }
        }

        ColumnLayout {
            objectName: "airSummaryTools"
            // Exactly 54: a child that fills the width would otherwise make
            // the column share the free width with the gauges.
            Layout.fillWidth: false
            Layout.preferredWidth: 54
            Layout.maximumWidth: 54
            Layout.alignment: Qt.AlignVCenter
            spacing: 3
            ToolSquare { Layout.alignment: Qt.AlignHCenter; implicitWidth: 28; implicitHeight: 17; iconSize: 13; icon: "refresh" }
            ToolSquare { Layout.alignment: Qt.AlignHCenter; implicitWidth: 28; implicitHeight: 17; iconSize: 13; icon: "tune" }
            Item {
                Layout.fillWidth: true
                implicitHeight: 14
                AirText {
                    id: summaryCity
                    anchors.centerIn: parent
                    text: air.preview ? air.preview.airCity : ""
                    size: 9
                    bold: true
                    elide: Text.ElideNone
                    scale: Math.min(1, 54 / Math.max(1, implicitWidth), 14 / Math.max(1, implicitHeight))
                }
            }
        }
    }
}
