import QtQuick
import QtQuick.Controls.Basic
import Orvanta

// Stand-in for the managed map until it comes: the no-tiles mode (a plain
// background), the camera fitted to the stations (36 px inset, up to zoom
// 13.5; zoom 4 to 18), a marker per station placed by Web Mercator, dragging
// and wheel zoom. Markers never turn with the map.
Rectangle {
    id: panel

    property var stations: []
    property var points: []
    signal stationTapped(var station)

    objectName: "standinStationMap"
    color: "#E0E0E0"
    clip: true

    StandinStationMapCamera {
        id: camera
        points: panel.points
        viewWidth: panel.width
        viewHeight: panel.height
    }

    DragHandler {
        id: drag
        target: null
        property point last
        onActiveChanged: last = centroid.position
        onCentroidChanged: {
            if (!active) return
            camera.pan(centroid.position.x - last.x, centroid.position.y - last.y)
            last = centroid.position
        }
    }
    WheelHandler {
        onWheel: (event) => camera.zoomAt(event.angleDelta.y / 120 * 0.5, point.position.x, point.position.y)
    }

    Repeater {
        model: panel.stations
        delegate: AbstractButton {
            id: marker
            required property var modelData
            required property int index
            readonly property point at: { camera.revision; return camera.screenPoint(modelData.latitude, modelData.longitude) }
            objectName: "stationMarker" + index
            x: at.x - width / 2
            y: at.y - height / 2
            width: 54
            height: 44
            Accessible.role: Accessible.Button
            Accessible.name: modelData.accessible
            onClicked: panel.stationTapped(modelData)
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
