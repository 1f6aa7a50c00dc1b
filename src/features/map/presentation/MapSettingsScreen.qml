import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvanta

// The Iran map's cache limits and its clearing. Every control is disabled
// while one change runs; a change is stored and applied at once.
Rectangle {
    id: screen
    objectName: "mapSettingsScreen"

    property var routeInfo: ({})
    property var routeArguments: ({})
    signal openRoute(string path, var extra)

    readonly property var texts: Localization.texts
    readonly property real pagePadding: width >= 1024 ? 32 : width >= 600 ? 24 : 16
    function text(key) { return texts.text(key) }

    color: Theme.scaffoldBackground

    MapSettingsModel {
        id: model
        onFinished: (message) => snack.show(message)
    }

    AppNavigationBar {
        id: appBar
        objectName: "mapSettingsAppBar"
        anchors.left: parent.left
        anchors.right: parent.right
        title: screen.text("settingsMapTitle")
        parents: [{ label: screen.text("settingsTitle"), path: "/settings" }]
    }

    Flickable {
        id: scroller
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: card.implicitHeight + 2 * screen.pagePadding
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        SectionCard {
            id: card
            objectName: "mapCacheCard"
            width: Math.min(840, scroller.width - 2 * screen.pagePadding)
            x: (scroller.width - width) / 2
            y: screen.pagePadding
            title: screen.text("mapSettingsCacheTitle")
            icon: "storage"
            tintedHeader: false
            compactHeader: true

            ColumnLayout {
                width: parent ? parent.width : 0
                spacing: 16

                MapCacheOption {
                    objectName: "mapCacheSize"
                    Layout.fillWidth: true
                    label: screen.text("mapSettingsCacheSize")
                    values: model.sizeChoices
                    current: model.mb
                    format: (value) => screen.texts.mapCacheMb(value)
                    enabled: !model.busy
                    onChosen: (value) => model.chooseSize(value)
                }

                MapCacheOption {
                    objectName: "mapCacheRetention"
                    Layout.fillWidth: true
                    label: screen.text("mapSettingsRetention")
                    values: model.retentionChoices
                    current: model.days
                    format: (value) => screen.texts.mapCacheDays(value)
                    enabled: !model.busy
                    onChosen: (value) => model.chooseRetention(value)
                }

                Button {
                    id: clearButton
                    objectName: "mapCacheClear"
                    Layout.fillWidth: true
                    flat: false
                    enabled: !model.busy
                    onClicked: model.clear()
                    contentItem: RowLayout {
                        spacing: 8
                        Item { Layout.fillWidth: true }
                        AppIcon { name: "delete_sweep"; size: 18; color: Theme.colors.primary }
                        Text {
                            text: screen.text("mapSettingsClear")
                            font: Theme.text.labelLarge.font
                            color: clearButton.enabled ? Theme.colors.primary : Theme.colors.onSurfaceVariant
                            textFormat: Text.PlainText
                        }
                        Item { Layout.fillWidth: true }
                    }
                    background: Rectangle {
                        implicitHeight: 40
                        radius: 20
                        color: "transparent"
                        border.width: 1
                        border.color: Theme.colors.outline
                    }
                }
            }
        }
    }

    ShellSnackBar { id: snack }
}
