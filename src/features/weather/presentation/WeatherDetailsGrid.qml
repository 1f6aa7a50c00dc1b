import QtQuick
import QtQuick.Layouts
import Orvanta

// The present humidity, wind, pressure and UV index, two to a row.
Rectangle {
    id: grid

    required property var model   // WeatherDetailsModel

    objectName: "weatherDetailsGrid"
    radius: Theme.cardRadius
    color: Theme.cardColor
    implicitHeight: cells.implicitHeight + 32

    GridLayout {
        id: cells
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        columns: 2
        rowSpacing: 16
        columnSpacing: 16
        Repeater {
            model: [
                { icon: "opacity", label: "weatherHumidity", value: grid.model.humidity },
                { icon: "air", label: "weatherWind", value: grid.model.wind },
                { icon: "speed", label: "weatherPressure", value: grid.model.pressure },
                { icon: "wb_sunny", label: "weatherUvIndex", value: grid.model.uv }
            ]
            delegate: RowLayout {
                required property var modelData
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                spacing: 12
                AppIcon { name: modelData.icon; size: 24; color: Theme.colors.primary }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        Layout.fillWidth: true
                        text: Localization.texts.text(modelData.label)
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Theme.text.labelSmall.font
                        color: Theme.colors.onSurfaceVariant
                        horizontalAlignment: Text.AlignLeft
                    }
                    Text {
                        Layout.fillWidth: true
                        text: modelData.value
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Theme.text.titleSmall.font
                        color: Theme.colors.onSurface
                        horizontalAlignment: Text.AlignLeft
                    }
                }
            }
        }
    }
}
