import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// The details of a city (its dials) or of a station (its latest reading),
// then a solar hijri year of statistics by week or by hour with the history
// chart. Shown over the station map; `closed` when its back button is used.
Rectangle {
    id: page

    property var station: null
    property string cityName
    property string cityState
    property string title
    readonly property alias model: details
    signal closed()
    function showHours() { details.hoursView = true }

    objectName: "airQualityDetailsPage"
    color: Theme.scaffoldBackground
    readonly property real contentW: Math.min(width - 32, 840)

    AirDetailsModel {
        id: details
        station: page.station ? page.station : ({})
        cityName: page.station ? "" : page.cityName
        cityState: page.station ? "" : page.cityState
    }

    AppNavigationBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        title: page.title
        backAction: () => page.closed()
    }

    Flickable {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: column.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: (page.width - page.contentW) / 2
            y: 16
            width: page.contentW
            spacing: 12

            CityAirQualityGauges {
                visible: !page.station
                Layout.fillWidth: true
                cityName: page.station ? "" : page.cityName
                cityState: page.station ? "" : page.cityState
            }

            SectionCard {
                objectName: "airStationCard"
                visible: !!page.station
                Layout.fillWidth: true
                icon: "air"
                tintedHeader: true
                title: details.stationTitle
                subtitle: details.stationSubtitle
                Column {
                    spacing: 4
                    Text {
                        width: parent.width
                        text: Localization.texts.text("aqiOnlineStationIndex")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.text.bodyMedium.font
                        color: Theme.colors.onSurface
                        horizontalAlignment: Text.AlignLeft
                    }
                    Text {
                        visible: text !== ""
                        width: parent.width
                        text: details.pollutantLine
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.text.bodyMedium.font
                        color: Theme.colors.onSurface
                        horizontalAlignment: Text.AlignLeft
                    }
                }
            }

            SectionCard {
                objectName: "airStatisticsCard"
                Layout.fillWidth: true
                icon: "bar_chart"
                title: Localization.texts.text(page.station ? "aqiStationStatistics" : "aqiCityStatistics")

                ColumnLayout {
                    spacing: 12
                    RowLayout {
                        Layout.fillWidth: true
                        IconButton {
                            objectName: "airPreviousYear"
                            enabled: details.hasPreviousYear
                            opacity: enabled ? 1 : 0.38
                            iconName: "remove"
                            label: Localization.texts.text("aqiPreviousYear")
                            onClicked: details.previousYear()
                        }
                        Text {
                            objectName: "airShownYear"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            text: details.yearText
                            textFormat: Text.PlainText
                            font: Theme.text.titleLarge.font
                            color: Theme.colors.onSurface
                        }
                        IconButton {
                            objectName: "airNextYear"
                            enabled: details.hasNextYear
                            opacity: enabled ? 1 : 0.38
                            iconName: "add"
                            label: Localization.texts.text("aqiNextYear")
                            onClicked: details.nextYear()
                        }
                    }
                    SegmentedSelector {
                        id: viewSelector
                        objectName: "airViewSelector"
                        Layout.fillWidth: true
                        values: ["weeks", "hours"]
                        selected: details.hoursView ? "hours" : "weeks"
                        labelOf: function (value) {
                            return Localization.texts.text(value === "hours" ? "aqiHoursOfDay" : "aqiWeeksOfYear")
                        }
                        onChosen: (value) => details.hoursView = value === "hours"
                    }
                    ProgressBar {
                        visible: details.status === "loading"
                        Layout.fillWidth: true
                        indeterminate: true
                    }
                    OutlinedButton {
                        objectName: "airStatisticsRetry"
                        visible: details.status === "failed"
                        Layout.alignment: Qt.AlignHCenter
                        text: Localization.texts.text("aqiLoadFailed")
                        onClicked: details.retry()
                    }
                    Text {
                        objectName: "airNoYearReadings"
                        visible: details.status === "data" && details.empty
                        Layout.fillWidth: true
                        text: Localization.texts.text("aqiNoYearReadings")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.text.bodyMedium.font
                        color: Theme.colors.onSurfaceVariant
                        horizontalAlignment: Text.AlignLeft
                    }
                    ColumnLayout {
                        visible: details.status === "data" && !details.empty
                        Layout.fillWidth: true
                        spacing: 4
                        Repeater {
                            model: [details.averageLine, details.observationsLine, details.rangeLine,
                                    details.lowestLine, details.highestLine]
                            delegate: Text {
                                required property string modelData
                                required property int index
                                visible: modelData !== ""
                                Layout.fillWidth: true
                                text: modelData
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: index === 2 ? Theme.text.bodySmall.font : Theme.text.bodyMedium.font
                                color: index === 2 ? Theme.colors.onSurfaceVariant : Theme.colors.onSurface
                                horizontalAlignment: Text.AlignLeft
                            }
                        }
                        Loader {
                            Layout.fillWidth: true
                            Layout.topMargin: 8
                            // A new year or view is a new chart, scrolled to its start.
                            property string key: details.chartKey
                            onKeyChanged: { active = false; active = true }
                            sourceComponent: AirQualityHistoryChart {
                                points: details.points
                                scaleLabels: details.scaleLabels
                                scaleTop: details.scaleTop
                            }
                        }
                    }
                }
            }
        }
    }
}
