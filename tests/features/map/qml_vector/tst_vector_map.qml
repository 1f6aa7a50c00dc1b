import QtQuick
import QtQuick.Controls
import QtTest
import Orvanta

Item {
    id: root
    width: 1024
    height: 760

    StackView {
        id: stack
        anchors.fill: parent
    }

    // What /iran-map shows: the managed map on the Iran profile.
    Component {
        id: mapPage
        Item {
            property alias map: map
            ManagedMap {
                id: map
                anchors.fill: parent
                profile: "iranLocal"
                latitude: 32.4
                longitude: 53.7
                zoom: 5
            }
        }
    }

    Component {
        id: coverPage
        Rectangle { color: "white" }
    }

    TestCase {
        name: "VectorMap"
        when: windowShown

        function settle(layer) {
            tryVerify(() => vectorProbe.settled(layer), 30000, "every tile drawn and faded in")
        }

        function test_panAndZoomDrawTilesWithinBudgetAndACoveredPageLetsThemGo() {
            const page = stack.push(mapPage)
            const map = page.map
            tryVerify(() => map.model.shownSource === "iranVector" && map.model.vectorLayer !== null, 30000,
                      "the Iran map from the fixture server")
            const layer = map.model.vectorLayer
            compare(map.mapView.vectorLayer, layer)
            settle(layer)
            verify(vectorProbe.drawnTiles(layer) > 0)

            // Panned there and back (staying over Iran: elsewhere the managed
            // map shows the street map) and zoomed in and out about one point.
            const view = map.mapView
            for (let cycle = 0; cycle < 10; ++cycle) {
                const sign = cycle % 2 === 0 ? 1 : -1
                for (let step = 0; step < 8; ++step)
                    view.panBy(24 * sign, 12 * sign)
                settle(layer)
                view.zoomAbout(1, view.width / 3, view.height / 2)
                settle(layer)
                view.zoomAbout(-1, view.width / 3, view.height / 2)
                settle(layer)
            }
            verify(vectorProbe.drawnTiles(layer) > 0, "tiles drawn")
            verify(vectorProbe.imageBytes(layer) <= vectorProbe.imageBudget(layer),
                   vectorProbe.imageBytes(layer) + " bytes of tile images")
            verify(vectorProbe.resultCacheBytes(layer) > 0)
            verify(vectorProbe.resultCacheBytes(layer) <= vectorProbe.resultCacheBudget(layer),
                   vectorProbe.resultCacheBytes(layer) + " bytes of finished tiles")
            // The labels' Latin glyphs come in one range, asked for once
            // however often tiles come and go.
            compare(vectorProbe.requestsFor("/fonts/Open%20Sans%20Regular/0-255.pbf"), 1,
                    "the labels' glyph range asked for once")

            stack.push(coverPage)
            tryVerify(() => vectorProbe.imageBytes(layer) === 0, 10000, "a covered map holds no tile images")
            stack.pop()
            settle(layer)
            verify(vectorProbe.drawnTiles(layer) > 0, "shown again, its tiles come back")
        }
    }
}
