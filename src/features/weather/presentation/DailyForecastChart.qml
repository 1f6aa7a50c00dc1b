import QtQuick
import QtQuick.Controls.Basic
import Orvanta

// The "Next days" card: per day the range bar on a scale shared by all days
// with the chance of rain behind it, the icon, the day's name and date in
// the primary calendar; a dashed overlay joins the feels-like highs and
// lows. Tapping a day opens its dialog.
SectionCard {
    id: card

    required property var model     // WeatherDetailsModel
    signal dayOpened(var day)

    readonly property real chartScale: Math.max(1.0, Math.min(1.6, Theme.textScale))
    readonly property real slot: 64 * chartScale
    readonly property real barArea: 150 * chartScale
    readonly property bool rightToLeft: Localization.rightToLeft

    objectName: "dailyForecastCard"
    title: Localization.texts.text("weatherNextDays")
    icon: "bar_chart"
    trailing: Component { ChartScrollArrow { strip: dailyStrip } }

    Item {
        implicitHeight: dailyStrip.height + legend.implicitHeight
        Flickable {
            id: dailyStrip
            objectName: "dailyStrip"
            width: parent.width
            height: row.height
            contentWidth: row.width
            contentHeight: row.height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            readonly property bool rightToLeft: card.rightToLeft
            function toStart() { contentX = rightToLeft ? Math.max(0, contentWidth - width) : 0 }
            onContentWidthChanged: toStart()
            onWidthChanged: toStart()
            onRightToLeftChanged: toStart()
            ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded }

            Row {
                id: row
                Repeater {
                    model: card.model.days
                    delegate: AbstractButton {
                        id: column
                        required property var modelData
                        required property int index
                        objectName: "dailyColumn" + index
                        width: card.slot
                        height: content.implicitHeight + 16
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData.accessible
                        onClicked: card.dayOpened(modelData)

                        background: Rectangle {
                            radius: 14
                            color: column.index % 2 === 1
                                   ? Qt.rgba(Theme.colors.onSurface.r, Theme.colors.onSurface.g, Theme.colors.onSurface.b, column.down ? 0.12 : 0.04)
                                   : Qt.rgba(Theme.colors.onSurface.r, Theme.colors.onSurface.g, Theme.colors.onSurface.b, column.down ? 0.08 : 0)
                        }
                        contentItem: Item {}

                        Column {
                            id: content
                            y: 8
                            width: parent.width
                            Item {
                                width: parent.width
                                height: card.barArea
                                // Rain behind the range: rounded top corners, square
                                // foot (the rounded foot is clipped away).
                                Item {
                                    readonly property real p: Math.max(0, Math.min(1, (column.modelData.precipitation || 0) / 100))
                                    visible: p > 0
                                    anchors.bottom: parent.bottom
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    width: 0.62 * parent.width
                                    height: p * parent.height
                                    clip: true
                                    Rectangle {
                                        width: parent.width
                                        height: parent.height + 8
                                        radius: 8
                                        gradient: Gradient {
                                            GradientStop { position: 0; color: "#143D7FD9" }
                                            GradientStop { position: 1; color: "#733D7FD9" }
                                        }
                                    }
                                }
                                RangeColumn {
                                    anchors.fill: parent
                                    day: column.modelData
                                }
                            }
                            Item { width: 1; height: 4 }
                            Text {
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                text: column.modelData.percent
                                textFormat: Text.PlainText
                                font: Theme.text.labelSmall.font
                                color: "#3D7FD9"
                                maximumLineCount: 1
                            }
                            Item { width: 1; height: 4 }
                            AppIcon {
                                anchors.horizontalCenter: parent.horizontalCenter
                                name: column.modelData.icon
                                size: 24
                                color: "#E0A100"
                            }
                            Item { width: 1; height: 2 }
                            Text {
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                text: column.modelData.heading
                                textFormat: Text.PlainText
                                font.family: Theme.text.labelLarge.font.family
                                font.pixelSize: Theme.text.labelLarge.font.pixelSize
                                font.weight: column.modelData.isToday ? Font.Bold : Theme.text.labelLarge.font.weight
                                color: Theme.colors.onSurface
                                maximumLineCount: 1
                                elide: Text.ElideRight
                            }
                            Text {
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                text: column.modelData.dateText
                                textFormat: Text.PlainText
                                font: Theme.text.labelSmall.font
                                color: Theme.colors.onSurfaceVariant
                                maximumLineCount: 1
                                elide: Text.ElideRight
                            }
                        }
                    }
                }
            }
            DailyFeelsCanvas {
                objectName: "dailyFeelsCanvas"
                y: 8
                width: row.width
                height: card.barArea
                lows: card.model.dailyFeelsLows
                highs: card.model.dailyFeelsHighs
                scaleMin: card.model.dailyScaleMin
                scaleMax: card.model.dailyScaleMax
                slotWidth: card.slot
                rightToLeft: card.rightToLeft
                color: Theme.colors.tertiary
                enabled: false
            }
        }
        TemperatureLegend {
            id: legend
            anchors.top: dailyStrip.bottom
            width: parent.width
        }
    }
}
