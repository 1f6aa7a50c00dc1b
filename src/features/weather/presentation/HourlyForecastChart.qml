import QtQuick
import QtQuick.Controls.Basic
import Orvanta

// The "Hourly forecast" card: per hour a slot of the painted curves (the
// temperature, the dashed feels-like line, rain bars), then the icon, the
// time and the chance of rain; a header button scrolls the strip.
SectionCard {
    id: card

    required property var model     // WeatherDetailsModel
    readonly property real chartScale: Math.max(1.0, Math.min(1.6, Theme.textScale))
    readonly property real slot: 56 * chartScale
    readonly property bool rightToLeft: Localization.rightToLeft

    objectName: "hourlyForecastCard"
    title: Localization.texts.text("weatherHourlyForecast")
    icon: "show_chart"
    trailing: Component { ChartScrollArrow { strip: hourlyStrip } }

    Item {
        implicitHeight: hourlyStrip.height + legend.implicitHeight
        Flickable {
            id: hourlyStrip
            objectName: "hourlyStrip"
            width: parent.width
            height: column.height
            contentWidth: column.width
            contentHeight: column.height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            // Right to left the first hour is at the right: start there.
            readonly property bool rightToLeft: card.rightToLeft
            function toStart() { contentX = rightToLeft ? Math.max(0, contentWidth - width) : 0 }
            onContentWidthChanged: toStart()
            onWidthChanged: toStart()
            onRightToLeftChanged: toStart()
            ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded }

            Column {
                id: column
                width: card.model.hourCount * card.slot
                // The curves of the hours in view: a week of hours is some
                // 9,400 px wide, of which only the scroller's width is painted,
                // anew as it scrolls.
                Item {
                    width: parent.width
                    height: 120 * card.chartScale
                    HourlyForecastCanvas {
                        objectName: "hourlyCanvas"
                        x: Math.max(0, Math.min(hourlyStrip.contentX, parent.width - width))
                        width: Math.min(hourlyStrip.width, parent.width)
                        height: parent.height
                        chartWidth: parent.width
                        viewLeft: x
                        temperatures: card.model.hourlyTemperatures
                        feelsLike: card.model.hourlyFeelsLike
                        precipitation: card.model.hourlyPrecipitation
                        labels: card.model.hourlyTemperatureLabels
                        slotWidth: card.slot
                        rightToLeft: card.rightToLeft
                        labelFont: Theme.text.labelLarge.font
                        labelColor: Theme.colors.onSurface
                        stripeColor: Qt.rgba(Theme.colors.onSurface.r, Theme.colors.onSurface.g, Theme.colors.onSurface.b, 0.05)
                        feelsLikeColor: Theme.colors.tertiary
                        textScale: 1
                        Accessible.ignored: true
                    }
                }
                Item { width: 1; height: 4 }
                Row {
                    Repeater {
                        model: card.model.hours
                        delegate: Column {
                            required property var modelData
                            width: card.slot
                            Accessible.role: Accessible.StaticText
                            Accessible.name: modelData.accessible
                            AppIcon {
                                anchors.horizontalCenter: parent.horizontalCenter
                                name: modelData.icon
                                size: 22
                                color: modelData.night ? Theme.colors.tertiary : "#E0A100"
                            }
                            Item { width: 1; height: 2 }
                            Text {
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                text: modelData.clock
                                textFormat: Text.PlainText
                                font: Theme.text.labelMedium.font
                                color: Theme.colors.onSurface
                                maximumLineCount: 1
                            }
                            Text {
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                text: modelData.percent
                                textFormat: Text.PlainText
                                font: Theme.text.labelSmall.font
                                color: "#3D7FD9"
                                maximumLineCount: 1
                            }
                        }
                    }
                }
            }
        }
        TemperatureLegend {
            id: legend
            anchors.top: hourlyStrip.bottom
            width: parent.width
        }
    }
}
