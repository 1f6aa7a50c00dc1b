import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// A city's index now, today and yesterday as three dials; tapping one runs
// `tapped` when the page listens for it.
Item {
    id: gauges

    property string cityName
    property string cityState
    property bool tappable: false
    signal tapped()

    readonly property real dialSide: Math.min((width - 16) / 3, (Window.height >= 430 ? 86 : 54))

    objectName: "cityAirQualityGauges"
    implicitHeight: row.implicitHeight + (progress.visible ? progress.height + 4 : 0)

    AirQualityGaugesModel {
        id: gaugesModel
        cityName: gauges.cityName
        cityState: gauges.cityState
    }

    RowLayout {
        id: row
        width: parent.width
        spacing: 8
        Repeater {
            model: gaugesModel.gauges
            delegate: AbstractButton {
                id: gauge
                required property var modelData
                required property int index
                objectName: "airGauge" + index
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: column.implicitHeight + 8
                enabled: gauges.tappable
                Accessible.role: Accessible.Button
                Accessible.name: modelData.label + " " + modelData.indexText + " " + modelData.bandLabel
                onClicked: gauges.tapped()
                background: Rectangle {
                    radius: 12
                    color: gauge.down ? Theme.colors.surfaceContainerHighest : "transparent"
                }
                contentItem: Item {}

                Column {
                    id: column
                    y: 4
                    width: parent.width
                    spacing: 2
                    Item {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: gauges.dialSide
                        height: gauges.dialSide
                        AqiDial {
                            objectName: "airDial"
                            anchors.fill: parent
                            aqi: gauge.modelData.aqi
                            trackColor: Theme.colors.surfaceContainerHighest
                            wide: false
                        }
                        Text {
                            anchors.fill: parent
                            anchors.margins: 0.22 * parent.width
                            text: gauge.modelData.indexText
                            textFormat: Text.PlainText
                            font.family: Theme.text.headlineSmall.font.family
                            font.pixelSize: Theme.text.headlineSmall.font.pixelSize
                            font.weight: Font.Bold
                            fontSizeMode: Text.Fit
                            minimumPixelSize: 8
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            color: Theme.colors.onSurface
                        }
                    }
                    Row {
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 4
                        scale: Math.min(1, gauge.width / Math.max(1, implicitWidth))
                        Text {
                            text: gauge.modelData.label
                            textFormat: Text.PlainText
                            font: Theme.text.labelLarge.font
                            color: Theme.colors.onSurface
                        }
                        Text {
                            visible: text !== ""
                            anchors.baseline: parent.children[0].baseline
                            text: gauge.modelData.caption
                            textFormat: Text.PlainText
                            // Clock times read left to right everywhere.
                            LayoutMirroring.enabled: false
                            font: Theme.text.labelSmall.font
                            color: Theme.colors.onSurfaceVariant
                        }
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: gauge.modelData.bandLabel
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.text.labelSmall.font
                        color: Theme.colors.onSurfaceVariant
                    }
                }
            }
        }
    }
    ProgressBar {
        id: progress
        objectName: "airGaugesProgress"
        visible: gaugesModel.loading
        indeterminate: true
        anchors.top: row.bottom
        anchors.topMargin: 4
        width: parent.width
        height: 4
    }
}
