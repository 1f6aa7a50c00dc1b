import QtQuick
import QtQuick.Layouts
import Orvanta

// The map every map screen uses: the base map chosen by the profile, the
// camera and the sources' health, the screen's own lines and items above it,
// and the caption, retry and attribution in the bottom-right corner (the same
// corner in every text direction).
//
//   ManagedMap {
//       profile: "iranLocal"
//       latitude: 35.7; longitude: 51.4; zoom: 10; minZoom: 2; maxZoom: 18
//       backgroundColor: "#E0E0E0"
//       polylines: [{ points: [[35.7, 51.4], [21.4, 39.8]], color: "red", width: 6 }]
//       onTapped: (latitude, longitude) => …
//       MapMarker { view: map.mapView; latitude: 35.7; longitude: 51.4 }   // screen items
//   }
Item {
    id: root
    objectName: "managedMap"

    property alias profile: model.profile
    property alias managed: model.managed
    property real latitude: 32.4
    property real longitude: 53.7
    property real zoom: 5
    property alias minZoom: view.minZoom
    property alias maxZoom: view.maxZoom
    property alias backgroundColor: view.backgroundColor
    property alias polylines: view.polylines
    property alias interactive: view.interactive
    readonly property alias mapView: view
    signal tapped(real latitude, real longitude)
    readonly property alias model: model
    default property alias children: overlay.data

    ManagedMapModel {
        id: model
        objectName: "managedMapModel"
        language: Localization.language
        initialLatitude: root.latitude
        initialLongitude: root.longitude
    }

    MapView {
        id: view
        objectName: "mapView"
        anchors.fill: parent
        latitude: root.latitude
        longitude: root.longitude
        zoom: root.zoom
        tileLayer: model.tileLayer
        onMapEvent: (kind) => model.cameraMoved(view.latitude, view.longitude)
        onTapped: (latitude, longitude) => root.tapped(latitude, longitude)
        Accessible.role: Accessible.Graphic
    }

    // The screen's items; they let presses through to the map unless they
    // take them themselves.
    Item {
        id: overlay
        anchors.fill: parent
    }

    Rectangle {
        id: panel
        objectName: "mapAttributionPanel"
        visible: model.managed
        // Maps do not mirror: the panel keeps its corner and its direction.
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 4
        width: Math.min(380, root.width - 8, column.implicitWidth + 16)
        height: column.implicitHeight + 8
        radius: 4
        color: Qt.rgba(Theme.colors.surface.r, Theme.colors.surface.g, Theme.colors.surface.b, 0.85)

        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: 4
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            spacing: 2

            Text {
                objectName: "mapCaption"
                visible: model.captionKey !== ""
                Layout.fillWidth: true
                Layout.maximumWidth: 364
                text: model.captionKey === "" ? "" : Localization.texts.text(model.captionKey)
                font: Theme.text.labelSmall.font
                color: Theme.colors.onSurface
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                horizontalAlignment: Localization.rightToLeft ? Text.AlignRight : Text.AlignLeft
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.description: "live"
            }

            TextButton {
                objectName: "mapRetry"
                visible: model.retryVisible
                // The column is laid out unmirrored, so the start side is chosen here,
                // as the caption above does.
                Layout.alignment: Localization.rightToLeft ? Qt.AlignRight : Qt.AlignLeft
                text: Localization.texts.text("mapRetry")
                onClicked: model.retry()
            }

            Text {
                objectName: "mapAttribution"
                Layout.fillWidth: true
                Layout.maximumWidth: 364
                text: model.attribution
                font: Theme.text.labelSmall.font
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: model.openAttribution()
                }
            }
        }
    }
}
