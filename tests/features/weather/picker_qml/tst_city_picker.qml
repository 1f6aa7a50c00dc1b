import QtQuick
import QtTest
import Orvanta

// The city picker on the real state: the search against the local server,
// the region lists of a small catalogue, the map tab's tap and save, the
// recent chips, back inside a region, and where the page goes afterwards.
Item {
    id: root
    width: 600
    height: 800

    Component {
        id: screenComponent
        CityPickerScreen {
            anchors.fill: parent
            routeInfo: ({ page: "CityPickerScreen" })
            routeArguments: ({ mapOnly: false, openedFromSettings: false })
        }
    }

    TestCase {
        name: "CityPicker"
        when: windowShown

        function init() {
            pickerDriver.reset()
            SettingsModel.setLanguage("en")
            AppShell.router.navigate("/")
            AppShell.router.push("/city")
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
        function clickItem(item) {
            verify(item.visible, item.objectName + " is shown")
            mouseClick(item)
        }

        function test_searchSendsOneRequestAndChoosingLeaves() {
            const screen = open()
            compare(screen.currentTab, 0)
            mouseClick(named(screen.bar, "tab_2"))
            compare(screen.currentTab, 2)
            tryVerify(() => screen.searchTab !== null)
            const field = named(screen.searchTab, "citySearchField")
            field.forceActiveFocus()
            keyClick(Qt.Key_S)
            keyClick(Qt.Key_H)
            keyClick(Qt.Key_I)
            pickerDriver.advance(399)
            compare(pickerDriver.searchCount(), 0)
            pickerDriver.advance(1)
            tryCompare(screen.searchTab.search.results, "count", 2, 5000)
            compare(pickerDriver.searchCount(), 1)
            compare(pickerDriver.lastSearch(), "shi")
            waitForRendering(screen)
            clickItem(named(screen.searchTab, "searchResult0"))
            compare(pickerDriver.currentPlace(), "Shiraz")
            compare(AppShell.router.currentLocation, "/")
            compare(AppShell.router.depth, 1)
        }

        function test_backInsideARegionReturnsToTheListAndClearsTheFilter_data() {
            return [{ tag: "back button", how: "button" }, { tag: "escape", how: "escape" }]
        }
        function test_backInsideARegionReturnsToTheListAndClearsTheFilter(data) {
            const screen = open()
            const tab = screen.regionTab
            verify(tab)
            const filter = named(tab, "regionFilter")
            filter.text = "ir"
            tryVerify(() => findChild(tab, "region0") !== null)
            waitForRendering(screen)
            clickItem(named(tab, "region0"))
            verify(tab.regionOpen)
            compare(filter.text, "")
            verify(screen.bar.backAction !== null)
            filter.text = "shi"
            if (data.how === "button") {
                clickItem(named(screen.bar, "backButton"))
            } else {
                screen.forceActiveFocus()
                keyClick(Qt.Key_Escape)
            }
            verify(!tab.regionOpen)
            compare(filter.text, "")
            // The page is still there: back with no region open leaves.
            compare(AppShell.router.depth, 2)
            screen.forceActiveFocus()
            keyClick(Qt.Key_Escape)
            compare(AppShell.router.depth, 1)
        }

        function test_aTapOnTheMapPicksAPointThatIsSavedAndChosen() {
            const screen = open()
            mouseClick(named(screen.bar, "tab_1"))
            tryVerify(() => screen.mapTab !== null)
            const tab = screen.mapTab
            waitForRendering(screen)
            verify(named(tab, "mapPickHint").visible)
            const view = tab.map.mapView
            const before = Qt.point(view.latitude, view.longitude)
            mouseClick(view, view.width / 2 + 40, view.height / 2 - 30)
            verify(tab.model.picked)
            compare(view.latitude, before.x, "a tap moves no camera")
            compare(tab.model.name, "Selected place")
            tryVerify(() => named(tab, "pickedMarker").visible)
            const marker = named(tab, "pickedMarker")
            fuzzyCompare(marker.x + marker.width / 2, view.width / 2 + 40, 1)
            clickItem(named(tab, "savePlaceButton"))
            tryVerify(() => pickerDriver.currentPlace() === "Selected place", 5000)
            compare(pickerDriver.currentZone(), "Asia/Dubai")
            compare(AppShell.router.depth, 1)
        }

        function test_theDevicesPositionAndABlockedPermission() {
            const screen = open()
            mouseClick(named(screen.bar, "tab_1"))
            tryVerify(() => screen.mapTab !== null)
            const tab = screen.mapTab
            waitForRendering(screen)
            pickerDriver.locateBlocked()
            clickItem(named(tab, "myLocationButton"))
            tryVerify(() => screen.snack.visible)
            compare(screen.snack.text, "Location access is blocked; enable it in the app settings.")
            verify(screen.snack.persistent)
            clickItem(named(screen.snack, "snackAction"))
            tryVerify(() => pickerDriver.settingsOpened() === 1)
            pickerDriver.locateAt(36.3, 59.6)
            clickItem(named(tab, "myLocationButton"))
            tryVerify(() => tab.model.picked)
            compare(tab.model.name, "My place")
            fuzzyCompare(tab.map.mapView.zoom, 13, 1e-9)
            fuzzyCompare(tab.map.mapView.latitude, 36.3, 1e-6)
        }

        function test_recentChipsChooseAndGoAway() {
            pickerDriver.setPlace("Shiraz", 29.61, 52.53)
            pickerDriver.setPlace("Tabriz", 38.08, 46.29)
            const screen = open()
            const chips = named(screen.bar, "cityRecentChips")
            tryCompare(chips, "count", 2)
            verify(screen.bar.height > 56 + 48 + 48, "the recent bar stands above the tabs")
            // Newest first; the current place's chip is selected.
            const first = named(screen.bar, "recentChip0")
            verify(first.current)
            clickItem(named(screen.bar, "removeRecent1"))
            tryCompare(chips, "count", 1)
            clickItem(named(screen.bar, "removeRecent0"))
            tryCompare(chips, "count", 0)
            verify(!named(screen.bar, "cityRecentBar").visible)
        }

        function test_theFirstPageIsReplacedByHome() {
            AppShell.router.navigate("/city")
            const screen = open()
            screen.picker.select({ name: "Qom", latitude: 34.64, longitude: 50.88, timeZone: "Asia/Tehran" })
            compare(AppShell.router.currentLocation, "/")
            compare(AppShell.router.depth, 1)
        }

        function test_aMissingPermissionOffersTheSetUp_data() {
            return [{ tag: "later", confirm: false }, { tag: "check permissions", confirm: true }]
        }
        function test_aMissingPermissionOffersTheSetUp(data) {
            pickerDriver.setStatus({ notifications: false })
            const screen = open()
            screen.picker.select({ name: "Qom", latitude: 34.64, longitude: 50.88, timeZone: "Asia/Tehran" })
            const dialog = screen.permissionDialog
            tryVerify(() => dialog.opened)
            verify(screen.picker.busy)
            compare(AppShell.router.depth, 2)
            clickItem(named(dialog.contentItem, data.confirm ? "confirmPermissionConfirm" : "confirmPermissionLater"))
            tryVerify(() => !screen.picker.busy)
            compare(AppShell.router.currentLocation, data.confirm ? "/prayer-settings/reliability" : "/")
            if (data.confirm) {
                const pages = AppShell.router.pages
                compare(pages[pages.length - 1].arguments.fromSetup, true)
            }
        }

        function test_withAnEmptyStatusTheSetUpIsNeverOffered() {
            const screen = open()
            screen.picker.select({ name: "Qom", latitude: 34.64, longitude: 50.88, timeZone: "Asia/Tehran" })
            verify(!screen.permissionDialog.visible)
            compare(AppShell.router.depth, 1)
        }
    }
}
