import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// The qibla map tab: a pin (the current place, then wherever the map is
// tapped or the device is), the great circle from it to the Kaaba, a cross
// through the pin fixed to the screen, and the qibla's angles to true north
// and to the screen's axes. The map, the cross and the camera panel are the
// same in every text direction.
Item {
    id: view
    objectName: "qiblaMapView"

    readonly property alias model: qibla
    readonly property alias map: map
    readonly property alias locator: locator

    QiblaMapModel {
        id: qibla
        view: map.mapView
    }
    DeviceLocator {
        id: locator
        onFound: (latitude, longitude) => qibla.placeAt(latitude, longitude)
        onFailed: (messageKey, blocked) => {
            if (blocked) snack.showAction(Localization.texts.text(messageKey),
                                          Localization.texts.text("locationOpenSettings"), true)
            else snack.show(Localization.texts.text(messageKey))
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true

            ManagedMap {
                id: map
                objectName: "qiblaMap"
                anchors.fill: parent
                profile: qibla.satellite ? "qiblaSatellite" : "qiblaStreet"
                // The first pin; then the camera moves only by hand.
                latitude: qibla.startLatitude
                longitude: qibla.startLongitude
                zoom: 5
                minZoom: 2
                maxZoom: 18
                backgroundColor: "#E0E0E0"
                polylines: qibla.lines
                onTapped: (latitude, longitude) => qibla.setPin(latitude, longitude)

                MapMarker {
                    objectName: "kaabaMarker"
                    view: map.mapView
                    latitude: 21.4225
                    longitude: 39.8262
                    width: 44
                    height: 44
                    KaabaMark {
                        anchors.fill: parent
                        Accessible.role: Accessible.Graphic
                        Accessible.name: Localization.texts.text("qiblaKaaba")
                    }
                }
                MapMarker {
                    objectName: "pinMarker"
                    view: map.mapView
                    latitude: qibla.pinLatitude
                    longitude: qibla.pinLongitude
                    width: 36
                    height: 36
                    anchorY: 1
                    AppIcon { anchors.centerIn: parent; name: "location_on"; size: 36; color: Theme.colors.error }
                }
            }

            // The screen's axes through the pin and the arrow head at the
            // Kaaba; every press goes through to the map.
            QiblaOverlay {
                objectName: "qiblaOverlay"
                anchors.fill: parent
                enabled: false
                hasPin: qibla.hasDirection && qibla.hasScreen
                pin: qibla.pinPoint
                hasArrow: qibla.hasArrow
                arrowBase: qibla.arrowBase
                arrowDirection: qibla.arrowDirection
                lineColor: qibla.crossColor
            }

            // The camera panel, laid out left to right in every language.
            Rectangle {
                objectName: "qiblaCameraPanel"
                anchors.top: parent.top
                anchors.left: Localization.rightToLeft ? undefined : parent.left
                anchors.right: Localization.rightToLeft ? parent.right : undefined
                anchors.margins: 12
                width: panelColumn.implicitWidth
                height: panelColumn.implicitHeight
                radius: 14
                color: Theme.colors.surface
                border.width: 1
                border.color: Theme.colors.outlineVariant
                Column {
                    id: panelColumn
                    Row {
                        IconButton {
                            objectName: "rotateLeftButton"
                            iconName: "rotate_left"
                            label: Localization.texts.text("qiblaRotateLeft")
                            onClicked: qibla.rotateBy(-1)
                        }
                        IconButton {
                            objectName: "rotateRightButton"
                            iconName: "rotate_right"
                            label: Localization.texts.text("qiblaRotateRight")
                            onClicked: qibla.rotateBy(1)
                        }
                    }
                    Rectangle { width: parent.width; height: 1; color: Theme.dividerColor }
                    Row {
                        IconButton {
                            objectName: "qiblaZoomOut"
                            enabled: !qibla.atMinZoom
                            iconName: "remove"
                            label: Localization.texts.text("mapZoomOut")
                            onClicked: qibla.zoomBy(-1)
                        }
                        IconButton {
                            objectName: "qiblaZoomIn"
                            enabled: !qibla.atMaxZoom
                            iconName: "add"
                            label: Localization.texts.text("mapZoomIn")
                            onClicked: qibla.zoomBy(1)
                        }
                    }
                }
            }

            Column {
                anchors.top: parent.top
                anchors.right: Localization.rightToLeft ? undefined : parent.right
                anchors.left: Localization.rightToLeft ? parent.left : undefined
                anchors.margins: 12
                spacing: 8
                Repeater {
                    model: [
                        { name: "qiblaLocate", icon: "my_location", label: "pickerMyLocation" },
                        { name: "qiblaImagery", icon: qibla.satellite ? "map" : "satellite",
                          label: qibla.satellite ? "qiblaStandardMap" : "qiblaSatellite" },
                        { name: "qiblaNorthUp", icon: "explore", label: "qiblaNorthUp" },
                    ]
                    delegate: Rectangle {
                        id: round
                        required property var modelData
                        width: 44
                        height: 44
                        radius: 22
                        color: Theme.colors.surface
                        border.width: 1
                        border.color: Theme.colors.outlineVariant
                        IconButton {
                            objectName: round.modelData.name
                            anchors.centerIn: parent
                            visible: !(round.modelData.name === "qiblaLocate" && locator.locating)
                            enabled: !(round.modelData.name === "qiblaLocate" && locator.locating)
                            iconName: round.modelData.icon
                            label: Localization.texts.text(round.modelData.label)
                            onClicked: {
                                if (round.modelData.name === "qiblaLocate") locator.locate()
                                else if (round.modelData.name === "qiblaImagery") qibla.satellite = !qibla.satellite
                                else qibla.northUp()
                            }
                        }
                        BusyIndicator {
                            visible: round.modelData.name === "qiblaLocate" && locator.locating
                            running: visible
                            anchors.centerIn: parent
                            width: 20
                            height: 20
                            padding: 0
                        }
                    }
                }
            }
        }

        Rectangle {
            objectName: "qiblaAngleBar"
            Layout.fillWidth: true
            implicitHeight: bottomColumn.implicitHeight + 24
            color: Theme.colors.surfaceContainerLow
            Rectangle { anchors.left: parent.left; anchors.right: parent.right; height: 1; color: Theme.dividerColor }
            ColumnLayout {
                id: bottomColumn
                anchors.fill: parent
                anchors.margins: 12
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 4
                Text {
                    objectName: "qiblaMapAtKaaba"
                    visible: !qibla.hasDirection
                    Layout.fillWidth: true
                    text: Localization.texts.text("qiblaAtKaaba")
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    font: Theme.text.bodyMedium.font
                    color: Theme.colors.onSurface
                }
                Text {
                    visible: qibla.hasDirection
                    Layout.fillWidth: true
                    text: Localization.texts.text("qiblaMapHint")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font: Theme.text.bodySmall.font
                    color: Theme.colors.onSurfaceVariant
                }
                Repeater {
                    model: qibla.hasDirection ? [{ key: "qiblaBearingFromNorth", value: qibla.bearingText },
                                                 { key: "qiblaVerticalAngle", value: qibla.verticalText },
                                                 { key: "qiblaHorizontalAngle", value: qibla.horizontalText }] : []
                    delegate: RowLayout {
                        id: angleRow
                        required property var modelData
                        required property int index
                        objectName: "qiblaAngle" + index
                        Layout.fillWidth: true
                        spacing: 8
                        Text {
                            Layout.fillWidth: true
                            text: Localization.texts.text(angleRow.modelData.key)
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignLeft
                            font: Theme.text.bodyMedium.font
                            color: Theme.colors.onSurface
                        }
                        Text {
                            objectName: "qiblaAngleValue" + angleRow.index
                            text: angleRow.modelData.value
                            textFormat: Text.PlainText
                            font: Theme.text.titleSmall.font
                            color: Theme.colors.onSurface
                        }
                    }
                }
            }
        }
    }

    ShellSnackBar {
        id: snack
        onActionClicked: locator.openSettings()
    }
}
