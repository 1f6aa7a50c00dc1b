import QtQuick
import Orvanta

// The seven weekday chips of a playback days card, Saturday first whatever
// the language (ISO numbers 6, 7, 1 … 5), wrapping when narrow. A tap hands
// `changed` a copy of `days` with that day added or removed; `days` itself is
// never changed, and nothing stops the user from clearing every day.
//
//   PlaybackWeekdayChips { days: [5, 6]; onChanged: (days) => store(days) }
Flow {
    id: chips

    property var days: []
    signal changed(var days)

    // The set after a tap on `day`, as handed to `changed`.
    function toggled(day) {
        const next = chips.days.filter((d) => d !== day)
        if (next.length === chips.days.length) next.push(day)
        return next
    }

    spacing: 4

    Repeater {
        model: [6, 7, 1, 2, 3, 4, 5]
        ChoiceChip {
            required property int modelData
            objectName: "playbackDay_" + modelData
            text: Localization.texts.weekday(String(modelData))
            labelFont: Qt.font({ family: Theme.text.labelMedium.font.family,
                                 weight: Theme.text.labelMedium.font.weight, pixelSize: 13 })
            showCheck: false
            selected: chips.days.indexOf(modelData) >= 0
            onClicked: chips.changed(chips.toggled(modelData))
        }
    }
}
