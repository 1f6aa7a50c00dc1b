import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// The time zone of the prayer times: automatic (the device's zone) or a
// chosen one. A tap opens the searchable picker; a pick is stored at once,
// closing the sheet otherwise changes nothing.
SectionCard {
    id: section
    objectName: "prayerTimeZoneSection"

    signal message(string text)
    readonly property alias zone: zone
    readonly property alias picker: pickerSheet

    tintedHeader: true
    compactHeader: true
    icon: "public"
    title: Localization.texts.text("prayerZoneTitle")
    subtitle: Localization.texts.text("prayerZoneHint")
    subtitleStyle: Theme.text.settingsHint

    PrayerTimeZoneSectionModel {
        id: zone
        onMessage: (text) => section.message(text)
    }

    PrayerSettingsLinkTile {
        objectName: "prayerZoneRow"
        width: parent.width
        icon: zone.automatic ? "smartphone" : "schedule"
        title: zone.title
        subtitle: zone.subtitle
        chevron: false
        trailing: Component {
            AppIcon { name: "expand_more"; color: Theme.colors.onSurfaceVariant }
        }
        onClicked: pickerSheet.open()
    }

    PrayerTimeZonePicker {
        id: pickerSheet
        instantMs: zone.instantMs
        chosenZone: zone.chosenZone
        deviceZone: zone.deviceZone
        onPicked: (id) => zone.choose(id)
    }
}
