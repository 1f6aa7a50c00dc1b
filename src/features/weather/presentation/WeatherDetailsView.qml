import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// The weather tab: the summary card, the current measurements, the station
// map link, both forecast charts, the air-quality readings and the widget
// link, in a list at most 840 wide that can be pulled to refresh.
Flickable {
    id: view
    objectName: "weatherDetailsView"

    signal openRoute(string path, var extra)

    readonly property real margin: width >= 1024 ? 32 : width >= 600 ? 24 : 16
    readonly property real contentW: Math.min(width - 2 * margin, 840)
    readonly property real pullThreshold: 64

    contentWidth: width
    contentHeight: Math.max(column.implicitHeight + 2 * margin, height + 1)
    boundsBehavior: Flickable.DragOverBounds
    flickableDirection: Flickable.VerticalFlick
    clip: true

    WeatherDetailsModel { id: details }

    onDraggingChanged: {
        if (!dragging && contentY < -pullThreshold && !details.pulling) details.pullRefresh()
    }

    BusyIndicator {
        objectName: "weatherPullSpinner"
        visible: details.pulling
        running: visible
        width: 36
        height: 36
        x: (view.width - width) / 2
        y: Math.max(4, -view.contentY - height - 4)
        z: 2
    }

    ColumnLayout {
        id: column
        x: (view.width - view.contentW) / 2
        y: view.margin
        width: view.contentW
        spacing: 12

        WeatherSummaryCard {
            objectName: "weatherSummaryCard"
            Layout.fillWidth: true
            onOpenRoute: (path, extra) => view.openRoute(path, extra)
        }
        WeatherDetailsGrid {
            visible: details.hasGrid
            Layout.fillWidth: true
            model: details
        }
        WeatherLinkTile {
            objectName: "weatherStationMapTile"
            Layout.fillWidth: true
            iconName: "air"
            label: Localization.texts.text("weatherStationMapTile")
            onClicked: view.openRoute("/air-stations", false)
        }
        HourlyForecastChart {
            id: hourlyChart
            visible: details.hourCount > 0
            Layout.fillWidth: true
            model: details
        }
        DailyForecastChart {
            visible: details.dayCount > 0
            Layout.fillWidth: true
            model: details
            onDayOpened: (day) => { dailyDialog.day = day; dailyDialog.open() }
        }
        WeatherAirQualitySection {
            visible: details.hasData
            Layout.fillWidth: true
            model: details
        }
        WeatherLinkTile {
            objectName: "weatherWidgetTile"
            Layout.fillWidth: true
            iconName: "widgets"
            label: Localization.texts.text("weatherWidgetTile")
            onClicked: view.openRoute("/widgets", false)
        }
    }

    DailyWeatherDialog { id: dailyDialog }

    // Preview hooks (opened by name, like popups): the first day's dialog and
    // the view scrolled down to the charts, once the forecast is there (the
    // hooks are opened while it may still be on its way).
    QtObject {
        id: firstDayHook
        objectName: "weatherFirstDayDialog"
        property bool pending: false
        function open() { pending = true; show() }
        function show() {
            if (!pending || details.days.length === 0) return
            pending = false
            dailyDialog.day = details.days[0]
            dailyDialog.open()
        }
    }
    QtObject {
        id: chartsHook
        objectName: "weatherScrollToCharts"
        // Kept while the cards above the chart are laid out, until a hand
        // moves the view.
        property bool pending: false
        function open() { pending = true; show() }
        function show() {
            if (!pending || details.hourCount === 0) return
            view.contentY = Math.max(0, Math.min(view.contentHeight - view.height, hourlyChart.y + view.margin))
        }
    }
    onMovementStarted: chartsHook.pending = false
    onContentHeightChanged: chartsHook.show()
    Connections {
        target: details
        function onChanged() { firstDayHook.show(); chartsHook.show() }
    }
    Connections {
        target: hourlyChart
        function onYChanged() { chartsHook.show() }
    }
}
