import QtQuick
import QtTest
import Orvanta

Item {
    id: root
    width: 640
    height: 480

    Component {
        id: mapComponent
        ManagedMap { anchors.fill: parent; profile: "citySelection"; latitude: 41.0; longitude: 28.97; zoom: 5 }
    }

    TestCase {
        name: "ManagedMap"
        when: windowShown

        function test_theAttributionPanelKeepsItsCornerAndDirection_data() {
            return [{ tag: "fa", language: "fa" }, { tag: "en", language: "en" }]
        }

        function test_theAttributionPanelKeepsItsCornerAndDirection(data) {
            SettingsModel.setLanguage(data.language)
            const map = createTemporaryObject(mapComponent, root)
            verify(map)
            waitForRendering(map)
            compare(map.model.shownSource, "osm")
            const panel = findChild(map, "mapAttributionPanel")
            const corner = panel.mapToItem(map, panel.width, panel.height)
            fuzzyCompare(corner.x, map.width - 4, 0.5)
            fuzzyCompare(corner.y, map.height - 4, 0.5)
            const attribution = findChild(map, "mapAttribution")
            compare(attribution.text, "© OpenStreetMap contributors")
            compare(attribution.horizontalAlignment, Text.AlignLeft)
            compare(attribution.effectiveHorizontalAlignment, Text.AlignLeft)
            // The street server fails every tile: the caption and the retry button
            // sit at the reading start of the panel, the attribution stays left to right.
            const retry = findChild(map, "mapRetry")
            tryVerify(() => retry.visible, 10000)
            // The column lays the button out once it shows: wait for that.
            const startEdge = () => {
                const box = retry.mapToItem(panel, 0, 0, retry.width, retry.height)
                return data.language === "fa" ? panel.width - 8 - (box.x + box.width) : box.x - 8
            }
            tryVerify(() => Math.abs(startEdge()) < 0.5, 5000, "retry at the start edge, off by " + startEdge())
            SettingsModel.setLanguage("fa")
        }

        function test_panningIntoIranSwitchesToTheIranMap() {
            const map = createTemporaryObject(mapComponent, root)
            compare(map.model.shownSource, "osm")
            map.mapView.move(35.7, 51.4, 6)
            // Without a token the Iran map falls back to the street map.
            compare(map.model.shownSource, "osm")
            verify(map.model.attribution.length > 0)
        }
    }
}
