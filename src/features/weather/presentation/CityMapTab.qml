import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// The picker's map tab and the "Iran map" page: tap the map or take the
// device's position, name the point and save it as a place. The map, its
// buttons' places and the coordinates line are the same in every text
// direction; the buttons sit at the start and end sides.
Item {
    id: tab
    objectName: "cityMapTab"

    // "citySelection" in the picker, "iranLocal" on the Iran map page.
    property string profile: "citySelection"
    signal selected(var place)
    // A snack bar of the page: message key and whether it offers the
    // location settings.
    signal message(string key, bool blocked)

    readonly property alias model: mapTab
    readonly property alias map: map
    readonly property alias locator: locator

    CityMapTabModel {
        id: mapTab
        iranMapPage: tab.profile === "iranLocal"
        onSaved: (place) => tab.selected(place)
    }
    DeviceLocator {
        id: locator
        onFound: (latitude, longitude) => {
            mapTab.pick(latitude, longitude, true)
            map.mapView.move(latitude, longitude, 13)
        }
        onFailed: (messageKey, blocked) => tab.message(messageKey, blocked)
    }

    function zoomBy(step) {
        const view = map.mapView
        view.move(view.latitude, view.longitude, Math.max(view.minZoom, Math.min(view.maxZoom, view.zoom + step)))
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ManagedMap {
                id: map
                objectName: "cityMap"
                anchors.fill: parent
                profile: tab.profile
                latitude: mapTab.initialLatitude
                longitude: mapTab.initialLongitude
                zoom: mapTab.initialZoom
                minZoom: 2
                maxZoom: 18
                backgroundColor: "#E0E0E0"
                onTapped: (latitude, longitude) => mapTab.pick(latitude, longitude, false)

                MapMarker {
                    objectName: "pickedMarker"
                    visible: mapTab.picked
                    view: map.mapView
                    latitude: mapTab.pickedLatitude
                    longitude: mapTab.pickedLongitude
                    width: 44
                    height: 44
                    anchorY: 1
                    AppIcon { anchors.centerIn: parent; name: "location_on"; size: 44; color: Theme.colors.error }
                }
            }

            FilledButton {
                objectName: "myLocationButton"
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 12
                enabled: !locator.locating
                iconName: locator.locating ? "" : "my_location"
                text: Localization.texts.text("pickerMyLocation")
                onClicked: locator.locate()
                BusyIndicator {
                    visible: locator.locating
                    running: visible
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18
                    height: 18
                    padding: 0
                }
            }

            Rectangle {
                objectName: "zoomPanel"
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.margins: 12
                width: 48
                height: zoomColumn.implicitHeight
                radius: 14
                color: Theme.colors.surface
                border.width: 1
                border.color: Theme.colors.outlineVariant
                Column {
                    id: zoomColumn
                    IconButton {
                        objectName: "zoomInButton"
                        iconName: "add"
                        label: Localization.texts.text("mapZoomIn")
                        onClicked: tab.zoomBy(1)
                    }
                    IconButton {
                        objectName: "zoomOutButton"
                        iconName: "remove"
                        label: Localization.texts.text("mapZoomOut")
                        onClicked: tab.zoomBy(-1)
                    }
                }
            }
        }

        Rectangle {
            objectName: "mapPickPanel"
            Layout.fillWidth: true
            implicitHeight: panel.implicitHeight + 32
            color: Theme.colors.surfaceContainerLow
            Rectangle { anchors.left: parent.left; anchors.right: parent.right; height: 1; color: Theme.dividerColor }

            ColumnLayout {
                id: panel
                anchors.fill: parent
                anchors.margins: 16
                spacing: 8

                Text {
                    objectName: "mapPickHint"
                    visible: !mapTab.picked
                    Layout.fillWidth: true
                    text: Localization.texts.text("pickerMapHint")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font: Theme.text.bodyMedium.font
                    color: Theme.colors.onSurface
                }
                Text {
                    objectName: "pickedCoordinates"
                    visible: mapTab.picked
                    Layout.fillWidth: true
                    // Coordinates read left to right in every language.
                    text: "\u2066" + mapTab.coordinates + "\u2069"
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    font: Theme.text.labelMedium.font
                    color: Theme.colors.onSurfaceVariant
                }
                OutlinedTextField {
                    id: nameField
                    objectName: "placeNameField"
                    visible: mapTab.picked
                    Layout.fillWidth: true
                    placeholderText: Localization.texts.text("pickerPlaceName")
                    maximumLength: 60
                    text: mapTab.name
                    onTextEdited: mapTab.name = text
                    onAccepted: mapTab.save()
                }
                FilledButton {
                    objectName: "savePlaceButton"
                    visible: mapTab.picked
                    Layout.fillWidth: true
                    enabled: !mapTab.saving
                    iconName: mapTab.saving ? "" : "bookmark_add"
                    text: Localization.texts.text("pickerSave")
                    onClicked: mapTab.save()
                    BusyIndicator {
                        visible: mapTab.saving
                        running: visible
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        width: 18
                        height: 18
                        padding: 0
                    }
                }
            }
        }
    }
}
