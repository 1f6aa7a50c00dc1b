import QtQuick
import QtQuick.Controls.Basic
import Orvanta

// The station map: the managed map of the air-quality profile with one
// marker per station (its index on a pill in its band's colour), fitted to
// the stations. Another city, or the stations all arriving or all leaving,
// makes a new map with a new camera.
Item {
    id: panel
    objectName: "stationMapPanel"

    required property AirStationsModel airStations
    signal stationTapped(var station)

    readonly property string identity: airStations.cityKey + "|" + (airStations.points.length === 0)
    readonly property Item map: loader.item
    onIdentityChanged: {
        loader.active = false
        loader.active = true
    }

    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: ManagedMap {
            id: map
            objectName: "stationMap"
            profile: "airQualityStations"
            minZoom: 4
            maxZoom: 18
            backgroundColor: "#E0E0E0"
            // The camera fitted to the stations for the map's size, again
            // whenever the size settles anew, until the user moves the map.
            property bool moved: false
            function place() {
                if (moved || width <= 0 || height <= 0) return
                const camera = panel.airStations.mapCamera(width, height)
                mapView.move(camera.latitude, camera.longitude, camera.zoom)
            }
            Connections {
                target: map.mapView
                function onMapEvent(kind) { if (kind !== "move") map.moved = true }
            }
            onWidthChanged: place()
            onHeightChanged: place()
            Component.onCompleted: place()

            Repeater {
                model: panel.airStations.stations
                delegate: MapMarker {
                    id: marker
                    required property var modelData
                    required property int index
                    objectName: "stationMarker" + index
                    view: map.mapView
                    latitude: modelData.latitude
                    longitude: modelData.longitude
                    width: 54
                    height: 44
                    AbstractButton {
                        anchors.fill: parent
                        Accessible.role: Accessible.Button
                        Accessible.name: marker.modelData.accessible
                        onClicked: panel.stationTapped(marker.modelData)
                        background: Item {}
                        contentItem: Item {}
                        Rectangle {
                            anchors.centerIn: parent
                            width: Math.max(36, label.implicitWidth + 16)
                            height: 28
                            radius: 14
                            color: marker.modelData.color
                            border.width: 2
                            border.color: "white"
                            Text {
                                id: label
                                anchors.centerIn: parent
                                text: marker.modelData.aqiText
                                textFormat: Text.PlainText
                                font.family: Theme.text.labelLarge.font.family
                                font.pixelSize: Theme.text.labelLarge.font.pixelSize
                                font.weight: Font.Bold
                                color: "white"
                            }
                        }
                    }
                }
            }
        }
    }
}
