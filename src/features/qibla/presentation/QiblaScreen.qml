import QtQuick
import QtQuick.Controls.Basic
import Orvanta

// "/qibla": the direction of the Kaaba from the current place on a compass
// dial and on a map; the map tab shows first.
Rectangle {
    id: screen
    objectName: "qiblaScreen"

    property var routeInfo: ({})
    property var routeArguments: ({})
    property int currentTab: 1
    // Each tab is made when first shown.
    property bool compassMade: currentTab === 0
    onCurrentTabChanged: if (currentTab === 0) compassMade = true

    readonly property Item compassView: compassLoader.item
    readonly property Item mapView: mapLoader.item

    color: Theme.scaffoldBackground

    AppNavigationBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        z: 1
        title: {
            AppShell.texts
            return AppShell.pageTitle("QiblaScreen", ({}))
        }
        bottomContent: AppTabBar {
            objectName: "qiblaTabs"
            tabs: [{ key: "qiblaTabCompass", icon: "explore" }, { key: "qiblaTabMap", icon: "map" }]
            currentIndex: screen.currentTab
            onTabClicked: (index) => screen.currentTab = index
        }
    }

    // Preview hook (opened by name, like popups): the compass tab.
    QtObject {
        objectName: "qiblaPreviewCompass"
        function open() { screen.currentTab = 0 }
    }

    Loader {
        id: compassLoader
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        active: screen.compassMade
        visible: screen.currentTab === 0
        sourceComponent: QiblaCompassView {}
    }
    Loader {
        id: mapLoader
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        visible: screen.currentTab === 1
        sourceComponent: QiblaMapView {}
    }
}
