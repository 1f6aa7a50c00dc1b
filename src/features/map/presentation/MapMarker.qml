import QtQuick
import Orvanta

// An item that stands on a point of a map and stays upright when the map
// turns. `anchorX` and `anchorY` are the fractions of the item that sit on
// the point (0.5, 0.5: centred; 0.5, 1: standing on it).
//
//   MapMarker { view: map.mapView; latitude: 21.4225; longitude: 39.8262; width: 44; height: 44 }
Item {
    id: marker
    property MapView view: null
    property real latitude
    property real longitude
    property real anchorX: 0.5
    property real anchorY: 0.5
    readonly property point at: {
        if (!view) return Qt.point(0, 0)
        view.revision
        return view.toScreen(latitude, longitude)
    }
    x: at.x - width * anchorX
    y: at.y - height * anchorY
}
