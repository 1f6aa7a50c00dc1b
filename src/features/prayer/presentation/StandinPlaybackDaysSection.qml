import QtQuick
import Orvanta

// Stand-in for the shared playback days card until the adhan screens bring
// theirs: seven weekday chips, Saturday first whatever the language, each a
// copy of the given set with the day toggled handed to `changed`. Nothing
// stops the user from clearing every day.
SectionCard {
    id: section

    property var days: []
    property string hint
    signal changed(var days)

    tintedHeader: true
    compactHeader: true
    icon: "date_range"
    title: Localization.texts.text("playbackDaysTitle")
    subtitle: hint
    subtitleStyle: Theme.text.settingsHint

    Flow {
        width: parent.width
        spacing: 4
        Repeater {
            model: [6, 7, 1, 2, 3, 4, 5]
            ChoiceChip {
                required property int modelData
                objectName: "playbackDay_" + modelData
                text: Localization.texts.weekday(String(modelData))
                showCheck: false
                selected: section.days.indexOf(modelData) >= 0
                onClicked: {
                    const next = section.days.filter((d) => d !== modelData)
                    if (!selected) next.push(modelData)
                    section.changed(next)
                }
            }
        }
    }
}
