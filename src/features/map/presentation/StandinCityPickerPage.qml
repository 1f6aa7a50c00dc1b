import QtQuick
import Orvanta

// Stand-in for the city picker until it is built: "/iran-map" (mapOnly) shows
// the Iran map; the picker itself ("/city") shows the coming-soon note.
Rectangle {
    id: page
    objectName: "standinCityPickerPage"
    property var routeInfo: ({})
    property var routeArguments: ({})
    signal openRoute(string path, var extra)
    readonly property bool mapOnly: routeArguments.mapOnly === true

    color: Theme.scaffoldBackground

    AppNavigationBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        title: {
            AppShell.texts
            return AppShell.pageTitle(page.routeInfo.page || "", page.routeArguments)
        }
        parents: {
            AppShell.texts
            return AppShell.pageParents(page.routeInfo.page || "", page.routeArguments)
        }
    }

    ManagedMap {
        objectName: "iranMap"
        visible: page.mapOnly
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        profile: "iranLocal"
        latitude: 32.4
        longitude: 53.7
        zoom: width >= 1000 ? 5 : 4
    }

    Text {
        visible: !page.mapOnly
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        text: AppShell.texts.comingSoon
        font: Theme.text.bodyLarge.font
        color: Theme.colors.onSurfaceVariant
        textFormat: Text.PlainText
    }
}
