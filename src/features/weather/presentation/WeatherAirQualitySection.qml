import QtQuick
import QtQuick.Layouts
import Orvanta

// The "Air quality" section of the weather tab: each reading with its chip,
// whether a station measured it, the station and its distance, the
// particles (always left to right) and when it was updated.
SectionCard {
    id: section

    required property var model   // WeatherDetailsModel

    objectName: "weatherAirQualitySection"
    title: Localization.texts.text("aqiAirQuality")
    icon: "air"
    tintedHeader: false
    compactHeader: true

    ColumnLayout {
        spacing: 12
        Text {
            objectName: "weatherNoAirQuality"
            visible: section.model.airReadings.length === 0
            Layout.fillWidth: true
            text: Localization.texts.text("weatherNoAirQuality")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.text.bodyMedium.font
            color: Theme.colors.onSurfaceVariant
            horizontalAlignment: Text.AlignLeft
        }
        Repeater {
            model: section.model.airReadings
            delegate: ColumnLayout {
                required property var modelData
                objectName: "weatherAirReading"
                Layout.fillWidth: true
                spacing: 4
                AqiChip {
                    visible: modelData.hasIndex
                    text: modelData.chipText || ""
                    accessibleText: modelData.chipAccessible || ""
                    tint: modelData.chipColor || "#616161"
                }
                Text {
                    visible: modelData.measured
                    text: Localization.texts.text("aqiStationMeasurement")
                    textFormat: Text.PlainText
                    font: Theme.text.labelMedium.font
                    color: Theme.colors.onSurface
                }
                Text {
                    visible: !!modelData.stationLine
                    Layout.fillWidth: true
                    text: modelData.stationLine || ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.text.bodyMedium.font
                    color: Theme.colors.onSurface
                    horizontalAlignment: Text.AlignLeft
                }
                Text {
                    objectName: "weatherPmLine"
                    visible: !!modelData.pmLine
                    Layout.fillWidth: true
                    text: "\u2066" + (modelData.pmLine || "") + "\u2069"
                    textFormat: Text.PlainText
                    font: Theme.text.bodyMedium.font
                    color: Theme.colors.onSurface
                    // Chemical names and units read left to right everywhere.
                    LayoutMirroring.enabled: false
                    horizontalAlignment: Localization.rightToLeft ? Text.AlignRight : Text.AlignLeft
                }
                Text {
                    text: modelData.updatedLine
                    textFormat: Text.PlainText
                    font: Theme.text.labelSmall.font
                    color: Theme.colors.onSurfaceVariant
                }
            }
        }
    }
}
