import QtQuick
import QtTest
import Orvanta

// The station map page against the scripted backend: the city of the weather
// place (Tehran), its stations and summary, each call answered by its path.
Item {
    id: root
    width: 600
    height: 800

    Component {
        id: screenComponent
        Item {
            property alias screen: screen
            anchors.fill: parent
            LayoutMirroring.enabled: Localization.rightToLeft
            LayoutMirroring.childrenInherit: true
            StationAirQualityScreen { id: screen; anchors.fill: parent }
        }
    }

    TestCase {
        name: "StationAirQualityScreen"
        when: windowShown

        function init() {
            // The last test's screen goes, and with it the values only it
            // watched (released on a later turn): every test fetches afresh.
            wait(20)
            weatherDriver.reset()
            SettingsModel.setLanguage("en")
        }
        function cleanupTestCase() { SettingsModel.setLanguage("en") }

        function named(parent, name) {
            const item = findChild(parent, name)
            verify(item, name)
            return item
        }

        function cities() {
            return JSON.stringify([{ key: "tehran", name: "تهران", state: "تهران", stations: 2,
                                     observedAtUtc: weatherDriver.isoFromNow(-30) }])
        }
        function stations() {
            const at = weatherDriver.isoFromNow(-20)
            return JSON.stringify({ source: "Fixture", sourceUrl: "https://example.org/aq", stations: [
                { stationId: "s1", stationName: "Aqdasieh", latitude: 35.79, longitude: 51.48, aqi: 87, observedAtUtc: at },
                { stationId: "s2", stationName: "Golbarg", latitude: 35.73, longitude: 51.51, aqi: 132, observedAtUtc: at }] })
        }
        readonly property string summary: JSON.stringify({ current: null, today: null, yesterday: null })

        // The screen with the city list and the summary answered; the
        // stations answer with `status` after `afterMs`.
        function openScreen(stationStatus, afterMs) {
            weatherDriver.route("stations/cities", 200, cities(), 10)
            weatherDriver.route("stations/summary", 200, summary, 10)
            weatherDriver.route("stations?", stationStatus, stationStatus === 200 ? stations() : "", afterMs)
            const holder = createTemporaryObject(screenComponent, root)
            verify(holder)
            return holder.screen
        }

        function test_chipsStartAtTheReadingEdge_data() {
            return [{ tag: "left to right", language: "en" }, { tag: "right to left", language: "fa" }]
        }
        function test_chipsStartAtTheReadingEdge(data) {
            SettingsModel.setLanguage(data.language)
            const screen = openScreen(200, 20)
            weatherDriver.advance(100)
            const chips = named(screen, "airStationChips")
            tryVerify(() => chips.visible && chips.count === 2)
            waitForRendering(chips)
            const first = chips.itemAtIndex(0)
            const second = chips.itemAtIndex(1)
            verify(first && second)
            const firstLeft = first.mapToItem(chips, 0, 0).x
            const secondLeft = second.mapToItem(chips, 0, 0).x
            // Two short chips leave most of the strip empty: they gather at the
            // start side, the first chip outermost.
            if (data.language === "en") {
                compare(firstLeft, 0)
                verify(secondLeft > firstLeft)
            } else {
                fuzzyCompare(firstLeft + first.width, chips.width, 0.5)
                verify(secondLeft < firstLeft)
            }
        }

        function test_failedStationsOfferTheThemedRetry() {
            const screen = openScreen(500, 10)
            weatherDriver.advance(100)
            const retry = named(screen, "airRetry")
            tryVerify(() => retry.visible)
            compare(retry.text, Localization.texts.text("aqiLoadFailed"))
            compare(retry.iconName, "refresh")
            verify(named(retry, "outlinedButtonIcon").visible)
            verify(!named(screen, "stationMapPanel").visible)

            weatherDriver.route("stations?", 200, stations(), 10)
            mouseClick(retry)
            weatherDriver.advance(100)
            tryVerify(() => named(screen, "stationMapPanel").visible)
            verify(!retry.visible)
        }

        function test_stationMarkersStandOnTheManagedMap() {
            const screen = openScreen(200, 10)
            weatherDriver.advance(100)
            const panel = named(screen, "stationMapPanel")
            tryVerify(() => panel.visible && panel.map !== null)
            const map = panel.map
            compare(map.profile, "airQualityStations")
            compare(map.mapView.minZoom, 4)
            // Two stations: fitted inside the inset, at most zoom 13.5.
            tryVerify(() => map.mapView.zoom > 4.5)
            verify(map.mapView.zoom <= 13.5)
            const first = named(map, "stationMarker0")
            const second = named(map, "stationMarker1")
            const at = map.mapView.toScreen(35.79, 51.48)
            fuzzyCompare(first.x + first.width / 2, at.x, 0.01)
            fuzzyCompare(first.y + first.height / 2, at.y, 0.01)
            compare(first.width, 54)
            verify(second.x >= 30 && second.x + second.width <= map.width - 30)
            // The markers stay upright when the map turns.
            map.mapView.rotateTo(45)
            compare(first.rotation, 0)
            waitForRendering(map)
            mouseClick(first)
            tryVerify(() => screen.detailsOpen)
            compare(named(screen, "airQualityDetailsPage").model.isStation, true)
        }

        function test_previewHooksWaitForTheStations_data() {
            return [{ tag: "city", hook: "airCityDetails", hours: false },
                    { tag: "station", hook: "airStationDetails", hours: false },
                    { tag: "station hours", hook: "airStationHours", hours: true }]
        }
        function test_previewHooksWaitForTheStations(data) {
            const screen = openScreen(200, 2000)
            // Opened before the city and its stations are there.
            named(screen, data.hook).open()
            verify(!screen.detailsOpen)
            weatherDriver.advance(3000)
            tryVerify(() => screen.detailsOpen)
            const page = named(screen, "airQualityDetailsPage")
            compare(page.model.isStation, data.tag !== "city")
            compare(page.model.hoursView, data.hours)
        }

        function test_emptySearchFieldStartsAtTheReadingEdge_data() {
            return [{ tag: "left to right", language: "en" }, { tag: "right to left", language: "fa" }]
        }
        function test_emptySearchFieldStartsAtTheReadingEdge(data) {
            SettingsModel.setLanguage(data.language)
            const screen = openScreen(200, 10)
            weatherDriver.advance(100)
            const picker = named(screen, "airCityPicker")
            picker.open()
            tryVerify(() => picker.opened)
            const search = named(picker.contentItem, "airCitySearch")
            compare(search.text, "")
            const rightToLeft = data.language === "fa"
            compare(search.effectiveHorizontalAlignment, rightToLeft ? TextInput.AlignRight : TextInput.AlignLeft)
            const cursorX = search.cursorRectangle.x
            verify(rightToLeft ? cursorX > search.width / 2 : cursorX < search.width / 2, "cursor at " + cursorX)
            picker.close()
            tryVerify(() => !picker.visible)
        }
    }
}
