import QtQuick
import QtTest
import Orvanta

Item {
    id: root
    width: 600
    height: 400

    Component {
        id: viewComponent
        MapView { width: 600; height: 400; latitude: 32.4; longitude: 53.7; zoom: 5 }
    }

    Component {
        id: markerComponent
        Item {
            property alias view: view
            property alias marker: marker
            width: 600; height: 400
            MapView { id: view; anchors.fill: parent; latitude: 32.4; longitude: 53.7; zoom: 5 }
            MapMarker { id: marker; view: view; latitude: 35.7; longitude: 51.4; width: 20; height: 30; anchorY: 1 }
        }
    }

    SignalSpy { id: events; signalName: "mapEvent" }
    SignalSpy { id: taps; signalName: "tapped" }

    TestCase {
        name: "MapView"
        when: windowShown

        property var view: null

        function init() {
            view = createTemporaryObject(viewComponent, root)
            verify(view)
            events.clear()
            events.target = view
            taps.clear()
            taps.target = view
        }

        function test_aTapReportsThePointUnderItAndMovesNothing_data() {
            return [{ tag: "still", jitter: 0 }, { tag: "a little jitter", jitter: 3 }]
        }
        function test_aTapReportsThePointUnderItAndMovesNothing(data) {
            const under = view.toCoordinate(150, 120)
            mousePress(view, 150, 120)
            if (data.jitter) mouseMove(view, 150 + data.jitter, 120 - data.jitter, 20)
            mouseRelease(view, 150 + data.jitter, 120 - data.jitter, Qt.LeftButton, Qt.NoModifier, 20)
            compare(taps.count, 1)
            compare(events.count, 0, "the camera stays")
            compare(view.latitude, 32.4)
            const tapped = view.toCoordinate(150 + data.jitter, 120 - data.jitter)
            fuzzyCompare(taps.signalArguments[0][0], tapped.x, 1e-9)
            fuzzyCompare(taps.signalArguments[0][1], tapped.y, 1e-9)
            verify(Math.abs(tapped.x - under.x) < 0.5)
        }

        function test_aDragIsNoTap() {
            mousePress(view, 300, 200)
            mouseMove(view, 340, 200, 20)
            mouseRelease(view, 340, 200, Qt.LeftButton, Qt.NoModifier, 300)
            compare(taps.count, 0)
        }

        function test_aMarkerStandsOnItsPointAndStaysUpright() {
            const holder = createTemporaryObject(markerComponent, root)
            const at = holder.view.toScreen(35.7, 51.4)
            fuzzyCompare(holder.marker.x + 10, at.x, 1e-6)
            fuzzyCompare(holder.marker.y + 30, at.y, 1e-6)
            holder.view.rotateTo(40)
            holder.view.panBy(25, 10)
            const turned = holder.view.toScreen(35.7, 51.4)
            fuzzyCompare(holder.marker.x + 10, turned.x, 1e-6)
            fuzzyCompare(holder.marker.y + 30, turned.y, 1e-6)
            compare(holder.marker.rotation, 0)
        }

        function test_dragMovesTheMapWithThePointer() {
            const before = view.toCoordinate(300, 200)
            mousePress(view, 300, 200)
            mouseMove(view, 350, 200, 200)
            mouseMove(view, 400, 230, 200)
            // The point that was under the pointer is under it again.
            const under = view.toCoordinate(400, 230)
            fuzzyCompare(under.x, before.x, 1e-6)
            fuzzyCompare(under.y, before.y, 1e-6)
            mouseRelease(view, 400, 230, Qt.LeftButton, Qt.NoModifier, 300)
            tryCompare(view, "flinging", false, 5000)
            verify(events.count > 0)
            compare(events.signalArguments[events.count - 1][0], "moveEnd")
        }

        function test_aQuickSwipeFlingsAndComesToRest() {
            mousePress(view, 100, 200)
            for (let i = 1; i <= 5; ++i) mouseMove(view, 100 + i * 40, 200, 5)
            mouseRelease(view, 300, 200, Qt.LeftButton, Qt.NoModifier, 5)
            verify(view.flinging)
            const released = view.longitude
            tryCompare(view, "flinging", false, 5000)
            verify(view.longitude < released, "the map goes on moving after the release")
            compare(events.signalArguments[events.count - 1][0], "moveEnd")
        }

        function test_wheelZoomsAboutTheCursor() {
            const before = view.toCoordinate(120, 80)
            mouseWheel(view, 120, 80, 0, 240)
            fuzzyCompare(view.zoom, 6, 1e-9)
            const after = view.toCoordinate(120, 80)
            fuzzyCompare(after.x, before.x, 1e-6)
            fuzzyCompare(after.y, before.y, 1e-6)
        }

        function test_keysPanAndZoom_data() {
            return [
                { tag: "right", key: Qt.Key_Right, property: "longitude", direction: 1 },
                { tag: "left", key: Qt.Key_Left, property: "longitude", direction: -1 },
                { tag: "up", key: Qt.Key_Up, property: "latitude", direction: 1 },
                { tag: "down", key: Qt.Key_Down, property: "latitude", direction: -1 },
                { tag: "plus", key: Qt.Key_Plus, property: "zoom", direction: 1 },
                { tag: "minus", key: Qt.Key_Minus, property: "zoom", direction: -1 },
            ]
        }

        function test_keysPanAndZoom(data) {
            view.forceActiveFocus()
            const before = view[data.property]
            keyClick(data.key)
            verify((view[data.property] - before) * data.direction > 0, data.tag)
        }

        function test_fitBoundsShowsTheBoundsWhole() {
            verify(view.fitBounds(25, 44, 39.8, 63.3, 16))
            const sw = view.toScreen(25, 44)
            const ne = view.toScreen(39.8, 63.3)
            verify(sw.x >= 15.9 && ne.x <= 584.1 && ne.y >= 15.9 && sw.y <= 384.1)
            // One side touches its padding.
            verify(Math.abs(sw.x - 16) < 0.5 || Math.abs(ne.y - 16) < 0.5)
        }

        function test_nonFiniteCameraValuesAreIgnored() {
            verify(!view.move(NaN, 50, 5))
            verify(!view.move(30, Infinity, 5))
            verify(!view.fitBounds(NaN, 0, 1, 1, 0))
            view.zoom = NaN
            compare(view.latitude, 32.4)
            compare(view.longitude, 53.7)
            compare(view.zoom, 5)
        }
    }
}
