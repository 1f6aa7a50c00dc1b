import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// "/air-stations": a city's dials, its stations of the last 24 hours on the
// map and as chips, the city picker, the guide and the source's site. The
// page refreshes every 5 minutes while it is on top and the application in
// the foreground.
Rectangle {
    id: screen
    objectName: "stationAirQualityScreen"

    property var routeInfo: ({})
    property var routeArguments: ({})
    readonly property real pagePadding: width >= 1024 ? 32 : width >= 600 ? 24 : 16
    readonly property bool detailsOpen: details.item !== null

    color: Theme.scaffoldBackground

    AirStationsModel {
        id: airStations
        initialCity: screen.routeArguments.initialCity || ({})
        // On top: the last route is this page and no details are open over it.
        onTop: AppShell.router.pages.length > 0
               && AppShell.router.pages[AppShell.router.pages.length - 1].page === "StationAirQualityScreen"
               && !screen.detailsOpen
    }

    function openStation(station) {
        details.setSource("AirQualityDetailsPage.qml", { station: station, title: station.name })
        details.fromStation = true
    }
    function openCity() {
        details.setSource("AirQualityDetailsPage.qml",
                          { cityName: airStations.cityName, cityState: airStations.cityState, title: airStations.cityTitle })
        details.fromStation = false
    }

    AppNavigationBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        title: Localization.texts.text("aqiStationMapTitle")
        actions: [
            IconButton {
                objectName: "airRefresh"
                iconName: "refresh"
                label: Localization.texts.text("aqiRefreshStations")
                onClicked: airStations.refresh()
            }
        ]
    }

    ColumnLayout {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: screen.pagePadding
        anchors.rightMargin: screen.pagePadding
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Button {
                id: cityButton
                objectName: "airCityButton"
                visible: airStations.hasCityButton
                enabled: airStations.cityButtonEnabled
                Layout.fillWidth: true
                implicitHeight: 48
                onClicked: picker.open()
                background: Rectangle {
                    radius: 24
                    color: Theme.colors.surfaceContainerHigh
                    opacity: cityButton.enabled ? 1 : 0.6
                }
                contentItem: RowLayout {
                    spacing: 8
                    AppIcon { Layout.leftMargin: 8; name: "place"; color: Theme.colors.primary }
                    Text {
                        Layout.fillWidth: true
                        text: airStations.cityButtonText
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: Theme.text.labelLarge.font
                        color: Theme.colors.onSurface
                        horizontalAlignment: Text.AlignLeft
                    }
                    AppIcon { Layout.rightMargin: 4; name: "arrow_drop_down"; color: Theme.colors.onSurfaceVariant }
                }
            }
            Item { visible: !airStations.hasCityButton; Layout.fillWidth: true }
            WeatherTonalButton {
                objectName: "airGuideButton"
                iconName: "help_outline"
                label: Localization.texts.text("aqiGuideTitle")
                onClicked: guide.open()
            }
            WeatherTonalButton {
                objectName: "airSourceButton"
                iconName: "open_in_new"
                label: Localization.texts.text("aqiMonitoringSystem")
                onClicked: airStations.openLink()
            }
        }

        CityAirQualityGauges {
            visible: airStations.hasCity
            Layout.fillWidth: true
            cityName: airStations.cityName
            cityState: airStations.cityState
            tappable: true
            onTapped: screen.openCity()
        }

        ProgressBar {
            visible: airStations.citiesReloading
            Layout.fillWidth: true
            indeterminate: true
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                anchors.centerIn: parent
                visible: airStations.bodyState === "loading"
                running: visible
            }
            OutlinedButton {
                objectName: "airRetry"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width)
                visible: airStations.bodyState === "failed"
                text: Localization.texts.text("aqiLoadFailed")
                iconName: "refresh"
                onClicked: airStations.retry()
            }
            Text {
                objectName: "airBodyText"
                anchors.centerIn: parent
                width: parent.width
                visible: !airStations.hasCity && airStations.bodyState === "data"
                text: airStations.bodyText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: Theme.text.bodyLarge.font
                color: Theme.colors.onSurfaceVariant
            }
            ColumnLayout {
                anchors.fill: parent
                visible: airStations.hasCity && airStations.bodyState === "data"
                spacing: 8
                StationMapPanel {
                    id: map
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    airStations: airStations
                    onStationTapped: (station) => screen.openStation(station)
                }
                // A list view, not a row in a flickable: right to left it
                // starts at the right edge, however few the chips.
                ListView {
                    id: chips
                    objectName: "airStationChips"
                    visible: airStations.stations.length > 0
                    Layout.fillWidth: true
                    implicitHeight: 40
                    orientation: ListView.Horizontal
                    spacing: 8
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    model: airStations.stations
                    delegate: Button {
                        id: chip
                        required property var modelData
                        required property int index
                        objectName: "airStationChip" + index
                        height: 36
                        y: (chips.height - height) / 2
                        onClicked: screen.openStation(modelData)
                        background: Rectangle {
                            radius: 8
                            color: chip.down ? Theme.colors.surfaceContainerHighest : Theme.colors.surfaceContainerLow
                            border.width: 1
                            border.color: Theme.chipBorderColor
                        }
                        contentItem: Row {
                            spacing: 4
                            AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "place"; size: 18; color: chip.modelData.color }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: chip.modelData.name
                                textFormat: Text.PlainText
                                font: Theme.text.labelLarge.font
                                color: Theme.colors.onSurface
                            }
                        }
                    }
                }
                Text {
                    objectName: "airNoCityReadings"
                    visible: airStations.stations.length === 0
                    Layout.fillWidth: true
                    text: Localization.texts.text("aqiNoCityReadings")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font: Theme.text.bodyMedium.font
                    color: Theme.colors.onSurfaceVariant
                }
            }
        }
    }

    AirCityPickerSheet {
        id: picker
        stations: airStations
        onPicked: (name, state) => airStations.choose(name, state)
    }
    AirQualityGuideDialog { id: guide }

    // Preview hooks (opened by name, like popups): the city's details, the
    // first station's details and its hours, once the city and its stations
    // have arrived (the hooks are opened while they may still be on their way).
    QtObject {
        id: previewHook
        property string pending: ""
        function request(what) { pending = what; show() }
        function show() {
            if (pending === "" || screen.detailsOpen) return
            if (pending === "city") {
                if (!airStations.hasCity) return
                pending = ""
                screen.openCity()
                return
            }
            if (airStations.stations.length === 0) return
            const hours = pending === "hours"
            pending = ""
            screen.openStation(airStations.stations[0])
            if (hours) details.item.showHours()
        }
    }
    Connections {
        target: airStations
        function onChanged() { previewHook.show() }
    }
    QtObject {
        objectName: "airCityDetails"
        function open() { previewHook.request("city") }
    }
    QtObject {
        objectName: "airStationDetails"
        function open() { previewHook.request("station") }
    }
    QtObject {
        objectName: "airStationHours"
        function open() { previewHook.request("hours") }
    }

    // The details of a city or a station, over the whole page.
    Loader {
        id: details
        property bool fromStation: false
        anchors.fill: parent
        onLoaded: item.closed.connect(() => {
            const refresh = details.fromStation
            details.source = ""
            if (refresh) airStations.stationDetailsClosed()
        })
    }
}
