import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// "/city": choose the app's current place by province or country, on the
// map (or the device's position) or by search, or again from the recent
// places. "/iran-map": the map alone, the "Iran map" page. Choosing a place
// leaves the screen (see CityPickerModel).
Rectangle {
    id: screen
    objectName: "cityPickerScreen"

    property var routeInfo: ({})
    property var routeArguments: ({})
    signal openRoute(string path, var extra)

    readonly property bool mapOnly: routeArguments.mapOnly === true
    readonly property alias picker: picker
    readonly property alias tabs: tabs
    readonly property alias bar: bar
    readonly property alias snack: snack
    readonly property alias permissionDialog: permission
    property int currentTab: 0
    // The map tab is made when first shown and then kept with its point and
    // name while another tab is shown.
    property bool mapTabMade: false
    onCurrentTabChanged: if (currentTab === 1) mapTabMade = true
    readonly property Item regionTab: regionLoader.item
    readonly property Item mapTab: mapOnly ? mapOnlyLoader.item : mapLoader.item
    readonly property Item searchTab: searchLoader.item

    color: Theme.scaffoldBackground
    focus: true
    Component.onCompleted: forceActiveFocus()

    // After a selection: back to where the picker was opened from (or home
    // when it is the first page), then the reliability screen when the
    // offer was accepted.
    function leave(accepted) {
        const router = AppShell.router
        if (router.canPop()) {
            router.pop()
            if (accepted) router.push("/prayer-settings/reliability", true)
        } else if (accepted) {
            router.navigate("/prayer-settings/reliability", true)
        } else {
            router.navigate("/")
        }
    }
    function showMessage(key, blocked) {
        if (blocked) snack.showAction(Localization.texts.text(key), Localization.texts.text("locationOpenSettings"), true)
        else snack.show(Localization.texts.text(key))
    }

    CityPickerModel {
        id: picker
        onTop: {
            const pages = AppShell.router.pages
            return pages.length > 0 && pages[pages.length - 1].page === "CityPickerScreen"
        }
        onPermissionWanted: permission.ask()
        onLeave: (accepted) => screen.leave(accepted)
    }

    // Escape and the mouse's back button go back as the bar's back button does.
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
            event.accepted = true
            bar.goBack()
        }
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.BackButton
        onClicked: bar.goBack()
    }

    AppNavigationBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        z: 1
        title: {
            AppShell.texts
            return AppShell.pageTitle(screen.routeInfo.page || "CityPickerScreen", screen.routeArguments)
        }
        parents: {
            AppShell.texts
            return AppShell.pageParents(screen.routeInfo.page || "CityPickerScreen", screen.routeArguments)
        }
        // While a region is open, back returns to the region list.
        backAction: screen.regionTab && screen.regionTab.regionOpen ? (() => screen.regionTab.close()) : null
        actions: [
            IconButton {
                objectName: "mapSettingsButton"
                visible: screen.mapOnly
                iconName: "settings"
                iconColor: Theme.appBarForeground
                label: Localization.texts.text("pickerMapSettings")
                onClicked: screen.openRoute("/settings/map", false)
            }
        ]
        bottomContent: screen.mapOnly ? null : header
    }

    // The recent places above the tabs, under the title and crumbs.
    Item {
        id: header
        visible: !screen.mapOnly
        implicitHeight: recentBar.implicitHeight + tabs.implicitHeight
        CityRecentBar {
            id: recentBar
            anchors.left: parent.left
            anchors.right: parent.right
            height: implicitHeight
            picker: screen.picker
        }
        AppTabBar {
            id: tabs
            objectName: "cityPickerTabs"
            anchors.top: recentBar.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            height: implicitHeight
            tabs: [{ key: "pickerTabRegion", icon: "public" }, { key: "pickerTabMap", icon: "map" },
                   { key: "pickerTabSearch", icon: "search" }]
            currentIndex: screen.currentTab
            onTabClicked: (index) => screen.currentTab = index
        }
    }

    Item {
        id: body
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 840)

        Loader {
            id: regionLoader
            anchors.fill: parent
            active: !screen.mapOnly
            visible: screen.currentTab === 0
            sourceComponent: CityRegionTab { picker: screen.picker }
        }
        Loader {
            id: mapLoader
            anchors.fill: parent
            active: !screen.mapOnly && screen.mapTabMade
            visible: screen.currentTab === 1
            sourceComponent: CityMapTab {
                profile: "citySelection"
                onSelected: (place) => screen.picker.select(place)
                onMessage: (key, blocked) => screen.showMessage(key, blocked)
            }
        }
        Loader {
            id: searchLoader
            anchors.fill: parent
            active: !screen.mapOnly
            visible: screen.currentTab === 2
            sourceComponent: CitySearchTab { picker: screen.picker }
        }
    }

    Loader {
        id: mapOnlyLoader
        active: screen.mapOnly
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        sourceComponent: CityMapTab {
            profile: "iranLocal"
            onSelected: (place) => screen.picker.select(place)
            onMessage: (key, blocked) => screen.showMessage(key, blocked)
        }
    }

    // Preview hooks (opened by name, like popups): a tab with recent places,
    // and on the Iran map page a point picked at the map's centre.
    function preview(tab) {
        picker.addPreviewRecent()
        screen.currentTab = tab
        if (tab === 2) Qt.callLater(() => {
            if (!screen.searchTab) return
            const query = Localization.rightToLeft ? "شیر" : "shi"
            screen.searchTab.field.text = query
            screen.searchTab.search.submit(query)
        })
    }
    QtObject {
        objectName: "pickerPreviewRegion"
        function open() { screen.preview(0) }
    }
    QtObject {
        objectName: "pickerPreviewMap"
        function open() { screen.preview(1) }
    }
    QtObject {
        objectName: "pickerPreviewSearch"
        function open() { screen.preview(2) }
    }
    QtObject {
        objectName: "pickerPreviewPick"
        function open() {
            const tab = screen.mapTab
            if (tab) tab.model.pick(tab.map.mapView.latitude + 0.02, tab.map.mapView.longitude + 0.03, false)
        }
    }
    // The whole country: the seas, the borders and the cities' heatmap.
    QtObject {
        objectName: "pickerPreviewWideMap"
        function open() {
            const tab = screen.mapTab
            if (tab) tab.map.mapView.move(32.5, 53.5, 5)
        }
    }

    ConfirmPrayerPermissionDialog {
        id: permission
        titleText: Localization.texts.text("pickerPermissionTitle")
        message: Localization.texts.text("pickerPermissionMessage")
        confirmLabel: Localization.texts.text("pickerPermissionConfirm")
        onAnswered: (confirmed) => picker.finishSelection(confirmed)
    }

    ShellSnackBar {
        id: snack
        onActionClicked: {
            if (screen.mapTab) screen.mapTab.locator.openSettings()
        }
    }
}
