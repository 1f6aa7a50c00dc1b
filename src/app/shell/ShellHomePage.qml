import QtQuick
import QtQuick.Controls
import Orvanta

// The home page until the home screen exists: a top bar with the menu
// button that opens the drawer (an edge swipe opens it too); the weather tab
// ("/?tab=weather") shows the weather card.
Rectangle {
    id: home
    objectName: "homePage"
    property var routeInfo: ({})
    property var routeArguments: ({})
    readonly property alias drawer: drawer
    readonly property bool weatherTab: routeArguments.tab === "weather"
    signal openRoute(string path, var extra)

    color: Theme.scaffoldBackground

    Rectangle {
        id: topBar
        objectName: "homeTopBar"
        anchors.left: parent.left
        anchors.right: parent.right
        height: 56
        color: Theme.appBarBackground

        Rectangle {
            id: menuButton
            objectName: "menuButton"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            width: 48; height: 48; radius: 24
            color: menuTap.pressed ? Qt.rgba(Theme.appBarForeground.r, Theme.appBarForeground.g,
                                             Theme.appBarForeground.b, 0.12) : "transparent"
            Accessible.role: Accessible.Button
            Accessible.name: AppShell.texts.menu
            Accessible.onPressAction: drawer.open()
            ShellIcon { anchors.centerIn: parent; name: "menu"; color: Theme.appBarForeground }
            TapHandler { id: menuTap; onTapped: drawer.open() }
        }
        Text {
            anchors.left: menuButton.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: AppShell.texts.productName
            font: Theme.text.titleLarge.font
            color: Theme.appBarForeground
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            textFormat: Text.PlainText
        }
    }

    Flickable {
        objectName: "homeWeatherTab"
        visible: home.weatherTab
        anchors.top: topBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: weatherCard.height + 32
        clip: true
        Loader {
            id: weatherCard
            active: home.weatherTab
            x: 16
            y: 16
            width: home.width - 32
            sourceComponent: WeatherSummaryCard {
                onOpenRoute: (path, extra) => home.openRoute(path, extra)
            }
        }
    }

    Text {
        objectName: "homePlaceholderText"
        visible: !home.weatherTab
        anchors.top: topBar.bottom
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

    HomeDrawer {
        id: drawer
        // Only while the home page is the page on screen.
        interactive: home.StackView.status === StackView.Active || home.StackView.view === null
        onMessage: (text) => snack.show(text)
        onOccasionsRequested: occasions.open()
        onContactRequested: contact.open()
    }

    ShellStandInDialog {
        id: occasions
        objectName: "occasionsDialog"
        fullScreen: true
        title: AppShell.texts.drawerOccasions
    }
    ContactDialog {
        id: contact
    }

    ShellSnackBar { id: snack }
}
