import QtQuick
import Orvanta

// The card of the days on which an adhan or the speaking clock may sound:
// a tinted compact header "Playback days" with the hint under it, and the
// weekday chips.
//
//   PlaybackDaysSection { days: alert.weekdays; hint: "…"; onChanged: (days) => alert.setWeekdays(days) }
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

    PlaybackWeekdayChips {
        width: parent.width
        days: section.days
        onChanged: (days) => section.changed(days)
    }
}
