import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// The home screen at "/": an app bar (menu, product name, city, quiet mode,
// settings), the calendar and weather tabs, and the drawer, which opens by
// the menu button and by a drag from the calendar tab's start edge. After
// its first frame it refreshes the occasions and then the weather.
Rectangle {
    id: screen
    objectName: "dashboardScreen"

    property var routeInfo: ({})
    property var routeArguments: ({})
    signal openRoute(string path, var extra)

    // "/?tab=weather" opens on the weather tab; anything else on the calendar.
    readonly property int initialTab: routeArguments.tab === "weather" ? 1 : 0
    // The drawer once made (see `extrasWanted`), else null.
    readonly property var drawer: drawerLoader.item
    readonly property alias home: home
    readonly property alias tabs: tabView

    color: Theme.scaffoldBackground

    HomeScreenModel { id: home }

    // None of the drawer and the dialogs shows at start-up: they are made
    // once the first frame is on screen, or when first asked for.
    property bool extrasWanted: home.firstFrameShown
    function openDrawer() {
        screen.extrasWanted = true
        drawerLoader.item.open()
    }
    function openContact() {
        screen.extrasWanted = true
        contactLoader.item.open()
    }
    function showQuietDialog() {
        screen.extrasWanted = true
        quietLoader.item.show()
    }

    // The occasions screen, full screen over this page, on the month the
    // calendar shows.
    function openMonthOccasions() {
        AppShell.router.pushScreen("MonthOccasionsScreen", ({}))
    }
    Component.onCompleted: home.startRefreshes()

    Rectangle {
        id: appBar
        objectName: "homeTopBar"
        anchors.left: parent.left
        anchors.right: parent.right
        height: 56
        color: Theme.appBarBackground

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 4
            spacing: 4
            ToolButton {
                objectName: "menuButton"
                implicitWidth: 48
                implicitHeight: 48
                Accessible.name: Localization.texts.text("menu")
                ToolTip.visible: hovered
                ToolTip.text: Localization.texts.text("menu")
                contentItem: AppIcon { name: "menu"; color: Theme.appBarForeground }
                background: Rectangle { radius: 24; color: Theme.appBarForeground; opacity: parent.down ? 0.12 : 0 }
                onClicked: screen.openDrawer()
            }
            Text {
                objectName: "homeTitle"
                Layout.fillWidth: true
                text: Localization.texts.text("productName")
                font: Theme.text.titleLarge.font
                color: Theme.appBarForeground
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
            }
            Rectangle {
                id: cityChip
                objectName: "homeCityChip"
                implicitWidth: cityRow.implicitWidth + 20
                implicitHeight: 32
                radius: 16
                color: Theme.colors.secondaryContainer
                Accessible.role: Accessible.Button
                Accessible.name: home.placeName
                ToolTip.visible: cityHover.hovered
                ToolTip.text: Localization.texts.text("settingsChooseCity")
                HoverHandler { id: cityHover }
                Row {
                    id: cityRow
                    anchors.centerIn: parent
                    spacing: 4
                    AppIcon { name: "location_on"; size: 18; color: Theme.colors.onSecondaryContainer; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        width: Math.min(implicitWidth, 108)
                        text: home.placeName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: Theme.text.labelLarge.font
                        color: Theme.colors.onSecondaryContainer
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                TapHandler { onTapped: screen.openRoute("/city", false) }
            }
            ToolButton {
                objectName: "homeQuietButton"
                implicitWidth: 48
                implicitHeight: 48
                Accessible.name: home.quietTooltip
                ToolTip.visible: hovered
                ToolTip.text: home.quietTooltip
                contentItem: AppIcon {
                    name: home.quietIcon
                    color: home.quietColorKind === 2 ? Theme.colors.error
                         : home.quietColorKind === 1 ? Theme.colors.secondary : Theme.appBarForeground
                }
                background: Rectangle { radius: 24; color: Theme.appBarForeground; opacity: parent.down ? 0.12 : 0 }
                onClicked: screen.showQuietDialog()
            }
            ToolButton {
                objectName: "homeSettingsButton"
                implicitWidth: 48
                implicitHeight: 48
                Accessible.name: Localization.texts.text("homeOpenSettings")
                ToolTip.visible: hovered
                ToolTip.text: Localization.texts.text("homeOpenSettings")
                contentItem: AppIcon { name: "settings"; color: Theme.appBarForeground }
                background: Rectangle { radius: 24; color: Theme.appBarForeground; opacity: parent.down ? 0.12 : 0 }
                onClicked: screen.openRoute("/settings", false)
            }
        }
    }

    // While a playback check is not ready (never on this desktop build).
    Item {
        id: permissionsBanner
        objectName: "homePermissionsBanner"
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        visible: home.missingPermissions > 0
        height: visible ? permissionsPanel.height + 16 : 0

        Rectangle {
            id: permissionsPanel
            width: Math.min(parent.width - 32, 840)
            height: permissionsRow.implicitHeight + 24
            anchors.horizontalCenter: parent.horizontalCenter
            y: 8
            radius: 14
            color: Theme.colors.tertiaryContainer
            Accessible.role: Accessible.Button
            Accessible.name: Localization.texts.text("homePermissionsTitle") + "، " + home.permissionsLine
            RowLayout {
                id: permissionsRow
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 12
                Rectangle {
                    implicitWidth: 36
                    implicitHeight: 36
                    radius: 18
                    color: Qt.rgba(Theme.colors.onTertiaryContainer.r, Theme.colors.onTertiaryContainer.g, Theme.colors.onTertiaryContainer.b, 0.12)
                    AppIcon { anchors.centerIn: parent; name: "notifications_active"; size: 20; color: Theme.colors.onTertiaryContainer }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        Layout.fillWidth: true
                        text: Localization.texts.text("homePermissionsTitle")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.text.labelLarge.font.pixelSize
                        font.weight: Font.Bold
                        color: Theme.colors.onTertiaryContainer
                        horizontalAlignment: Text.AlignLeft
                    }
                    Text {
                        objectName: "homePermissionsLine"
                        Layout.fillWidth: true
                        text: home.permissionsLine
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.text.bodySmall.font
                        color: Theme.colors.onTertiaryContainer
                        horizontalAlignment: Text.AlignLeft
                    }
                }
                AppIcon { name: "arrow_forward"; size: 20; mirrorInRightToLeft: true; color: Theme.colors.onTertiaryContainer }
            }
            TapHandler { onTapped: screen.openRoute("/prayer-settings/reliability", false) }
        }
    }

    // While a quiet mode with an end is in force.
    QuietModeBanner {
        id: quietBanner
        anchors.top: permissionsBanner.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        visible: home.quietBanner
        height: visible ? implicitHeight : 0
    }

    Row {
        id: tabBar
        objectName: "homeTabBar"
        anchors.top: quietBanner.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: 48
        Repeater {
            model: [ { key: "homeTabCalendar", icon: "calendar_today" }, { key: "homeTabWeather", icon: "wb_sunny" } ]
            delegate: Item {
                id: tabButton
                required property var modelData
                required property int index
                objectName: "homeTab_" + index
                width: tabBar.width / 2
                height: tabBar.height
                Accessible.role: Accessible.PageTab
                Accessible.name: Localization.texts.text(modelData.key)
                Accessible.selected: tabView.currentIndex === index
                Row {
                    anchors.centerIn: parent
                    spacing: 6
                    AppIcon {
                        name: tabButton.modelData.icon
                        size: 20
                        color: tabView.currentIndex === tabButton.index ? Theme.colors.primary : Theme.colors.onSurfaceVariant
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        text: Localization.texts.text(tabButton.modelData.key)
                        textFormat: Text.PlainText
                        font: Theme.text.titleSmall.font
                        color: tabView.currentIndex === tabButton.index ? Theme.colors.primary : Theme.colors.onSurfaceVariant
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                Rectangle {
                    visible: tabView.currentIndex === tabButton.index
                    anchors.bottom: parent.bottom
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: parent.width * 0.6
                    height: 3
                    radius: 1.5
                    color: Theme.colors.primary
                }
                TapHandler { onTapped: tabView.currentIndex = tabButton.index }
            }
        }
    }
    Rectangle {
        anchors.top: tabBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: 1
        color: Theme.dividerColor
    }

    SwipeView {
        id: tabView
        objectName: "homeTabs"
        anchors.top: tabBar.bottom
        anchors.topMargin: 1
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        interactive: !calendarTab.holdsHorizontalDrag
        currentIndex: Math.max(0, Math.min(1, screen.initialTab))

        Item {
            CalendarTab {
                id: calendarTab
                anchors.fill: parent
                home: home
                onOpenRoute: (path, extra) => screen.openRoute(path, extra)
                onMessage: (text) => snack.show(text)
                onOccasionsRequested: screen.openMonthOccasions()
            }
            MenuEdge {
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                onOpenDrawer: screen.openDrawer()
            }
        }
        Item {
            objectName: "homeWeatherTab"
            Loader {
                anchors.fill: parent
                active: tabView.currentIndex === 1 || item !== null
                // By address, like the drawer and the dialogs below: the
                // types of a screen part not made at start-up are read only
                // when it is first made.
                source: "../../weather/presentation/WeatherDetailsView.qml"
                onLoaded: item.openRoute.connect((path, extra) => screen.openRoute(path, extra))
            }
        }
    }

    // Right to left, the tab view's slide to a tab overshoots past its end
    // and creeps back for well over a second, and a resize during the slide
    // leaves it a part of a page (or a whole page) beside the tab. Held at its
    // bounds it slides straight to the tab and stays aligned.
    Binding {
        target: tabView.contentItem
        property: "boundsMovement"
        value: Flickable.StopAtBounds
    }

    Loader {
        id: drawerLoader
        active: screen.extrasWanted
        // Only the menu button and the calendar tab's edge open it.
        Component.onCompleted: setSource(Qt.resolvedUrl("../../navigation/presentation/HomeDrawer.qml"),
                                         { parent: screen, dragMargin: 0 })
        onLoaded: {
            item.message.connect((text) => snack.show(text))
            item.occasionsRequested.connect(() => screen.openMonthOccasions())
            item.contactRequested.connect(() => screen.openContact())
        }
    }

    Loader {
        id: contactLoader
        active: screen.extrasWanted
        source: "../../contact/presentation/ContactDialog.qml"
    }
    Loader {
        id: quietLoader
        active: screen.extrasWanted
        Component.onCompleted: setSource(Qt.resolvedUrl("../../prayer/presentation/QuietDialog.qml"), { parent: screen })
    }

    ShellSnackBar { id: snack }
}
