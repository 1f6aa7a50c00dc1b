import QtQuick
import QtTest
import Orvanta

// The qibla screen on the real state: the map tab first, a tap moves the pin
// and not the camera, the zoom buttons stop at the limits, rotation changes
// the screen angles but not the bearing, north up; the compass tab without
// sensors and with a heading.
Item {
    id: root
    width: 600
    height: 800

    Component {
        id: screenComponent
        QiblaScreen { anchors.fill: parent }
    }
    Component {
        id: compassComponent
        QiblaCompassView { anchors.fill: parent }
    }

    TestCase {
        name: "QiblaScreen"
        when: windowShown

        // Only ends a hung test: the map and the compass come up in well
        // under a second, but a loaded two-core machine can take several.
        readonly property int settleMs: 30000

        function init() {
            pickerDriver.reset()
            SettingsModel.setLanguage("en")
        }

        function named(parent, name) {
            const item = findChild(parent, name)
            verify(item, name)
            return item
        }
        function open() {
            const screen = createTemporaryObject(screenComponent, root)
            verify(screen)
            waitForRendering(screen)
            return screen
        }
        function angle(view, index) { return named(view, "qiblaAngleValue" + index).text }

        function test_theMapTabShowsFirstWithTheQiblaOfTheCurrentPlace() {
            const screen = open()
            compare(screen.currentTab, 1)
            const view = screen.mapView
            verify(view)
            tryVerify(() => view.model.hasScreen, settleMs)
            // North up at Tehran: 218°, and 38° and 52° to the screen's axes.
            compare(angle(view, 0), "218°")
            compare(angle(view, 1), "38°")
            compare(angle(view, 2), "52°")
            verify(named(view, "qiblaOverlay").hasPin)
            compare(view.map.polylines.length, 1)
        }

        function test_aTapMovesThePinNotTheCamera() {
            const screen = open()
            const view = screen.mapView
            const map = view.map.mapView
            tryVerify(() => view.model.hasScreen, settleMs)
            const camera = Qt.point(map.latitude, map.longitude)
            mouseClick(map, map.width / 2 - 60, map.height / 2 + 30)
            compare(map.latitude, camera.x)
            compare(map.longitude, camera.y)
            // Where the click landed (events carry whole pixels).
            const x = Math.round(map.width / 2 - 60), y = Math.round(map.height / 2 + 30)
            const tapped = map.toCoordinate(x, y)
            fuzzyCompare(view.model.pinLatitude, tapped.x, 0.05)
            fuzzyCompare(view.model.pinLongitude, tapped.y, 0.05)
            fuzzyCompare(view.model.pinPoint.x, x, 1)
            fuzzyCompare(view.model.pinPoint.y, y, 1)
        }

        function test_zoomStopsAtItsLimits() {
            const screen = open()
            const view = screen.mapView
            const map = view.map.mapView
            const zoomIn = named(view, "qiblaZoomIn")
            const zoomOut = named(view, "qiblaZoomOut")
            map.move(map.latitude, map.longitude, 17)
            verify(zoomIn.enabled)
            mouseClick(zoomIn)
            compare(map.zoom, 18)
            verify(!zoomIn.enabled)
            map.move(map.latitude, map.longitude, 3)
            mouseClick(zoomOut)
            compare(map.zoom, 2)
            verify(!zoomOut.enabled)
            verify(zoomIn.enabled)
        }

        function test_rotationChangesTheScreenAnglesAndNorthUpUndoesIt() {
            const screen = open()
            const view = screen.mapView
            const map = view.map.mapView
            tryVerify(() => view.model.hasScreen, settleMs)
            map.rotateTo(359.5)
            mouseClick(named(view, "rotateRightButton"))
            fuzzyCompare(map.mapRotation, 0.5, 1e-9)
            map.rotateTo(30)
            compare(angle(view, 0), "218°")
            verify(angle(view, 1) !== "38°", "the vertical angle follows the map's turn")
            mouseClick(named(view, "rotateLeftButton"))
            fuzzyCompare(map.mapRotation, 29, 1e-9)
            mouseClick(named(view, "qiblaNorthUp"))
            compare(map.mapRotation, 0)
            compare(angle(view, 1), "38°")
        }

        function test_theSatelliteButtonSwitchesTheProfileAndTheCrossColour() {
            const screen = open()
            const view = screen.mapView
            compare(view.map.profile, "qiblaStreet")
            mouseClick(named(view, "qiblaImagery"))
            compare(view.map.profile, "qiblaSatellite")
            compare(String(named(view, "qiblaOverlay").lineColor), "#102d38")
        }

        function test_theCompassWithoutSensorsIsNorthUp() {
            const screen = open()
            mouseClick(named(screen, "tab_0"))
            tryVerify(() => screen.compassView !== null, settleMs)
            const compass = screen.compassView
            compare(named(compass, "qiblaBearing").text, "218° 28′ 31″")
            compare(named(compass, "qiblaHeading").text,
                    "This device has no compass. The needle is drawn with north at the top of the screen.")
            const dial = named(compass, "qiblaDial")
            verify(!dial.hasHeading)
            // 600 wide: the dial is 320 across, the Kaaba on its rim at the bearing.
            compare(dial.radius, 160)
            const kaaba = named(compass, "qiblaKaabaOnRim")
            const box = named(compass, "qiblaDialBox")
            const a = (218.4753 - 90) * Math.PI / 180
            fuzzyCompare(kaaba.x + 21, box.width / 2 + 164 * Math.cos(a), 0.01)
            fuzzyCompare(kaaba.y + 21, box.height / 2 + 164 * Math.sin(a), 0.01)
        }

        function test_theDialsDiameterFollowsTheWidth_data() {
            return [{ tag: "narrow", width: 50, dial: 0 }, { tag: "300", width: 300, dial: 228 },
                    { tag: "392", width: 392, dial: 320 }, { tag: "wide", width: 1200, dial: 320 }]
        }
        function test_theDialsDiameterFollowsTheWidth(data) {
            const compass = createTemporaryObject(compassComponent, root)
            compare(compass.model.dialDiameter(data.width), data.dial)
        }

        function test_theCompassTurnsWithTheHeading() {
            pickerDriver.sensorsPresent(true)
            const screen = open()
            mouseClick(named(screen, "tab_0"))
            tryVerify(() => screen.compassView !== null, settleMs)
            const compass = screen.compassView
            pickerDriver.sense([0, 0, 9.81], [-30, 0, -40])
            const dial = named(compass, "qiblaDial")
            tryVerify(() => dial.hasHeading, settleMs)
            fuzzyCompare(dial.heading, 90, 1e-9)
            compare(named(compass, "qiblaHeading").text, "90° E")
        }

        function test_atTheKaabaThereIsNoDirection() {
            const screen = open()
            const view = screen.mapView
            tryVerify(() => view.model.hasScreen, settleMs)
            view.model.setPin(21.4226, 39.8262)
            verify(named(view, "qiblaMapAtKaaba").visible)
            compare(view.map.polylines.length, 0)
            verify(!named(view, "qiblaOverlay").hasPin)
            pickerDriver.setPlace("Mecca", 21.4225, 39.8262)
            const compass = createTemporaryObject(compassComponent, root)
            compare(named(compass, "qiblaBearing").text, "This point is at the Kaaba.")
            verify(!named(compass, "qiblaKaabaOnRim").visible)
            verify(named(compass, "qiblaDial").visible)
        }
    }
}
