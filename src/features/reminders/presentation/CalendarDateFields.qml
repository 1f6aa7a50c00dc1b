import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// A day in any of the three calendars: the calendar selector, then day,
// month and year drop-downs in reading order, then the full date. It keeps
// no date of its own: it shows what it is given and reports each choice,
// and its owner answers with a complete, valid date.
ColumnLayout {
    id: fields

    property string calendar
    property int day: 1
    property int month: 1
    property int year: 1
    property var calendarChoices: []
    property var dayChoices: []
    property var monthChoices: []
    property var yearChoices: []
    property string footer

    signal calendarChosen(string calendar)
    signal dayChosen(int day)
    signal monthChosen(int month)
    signal yearChosen(int year)

    spacing: 12

    function labels(choices) {
        const out = {}
        for (const c of choices) out[c.value] = c.label
        return out
    }

    SegmentedSelector {
        objectName: "dateCalendar"
        Layout.fillWidth: true
        values: fields.calendarChoices.map(function (c) { return c.value })
        selected: fields.calendar
        labelOf: function (value) { return fields.labels(fields.calendarChoices)[value] || value }
        onChosen: function (value) { if (value !== fields.calendar) fields.calendarChosen(value) }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        DateFieldBox {
            objectName: "dateDay"
            Layout.fillWidth: true
            Layout.preferredWidth: 2
            label: Localization.texts.text("reminderDateDay")
            choices: fields.dayChoices
            value: fields.day
            onChosen: function (value) { fields.dayChosen(value) }
        }
        DateFieldBox {
            objectName: "dateMonth"
            Layout.fillWidth: true
            Layout.preferredWidth: 3
            label: Localization.texts.text("reminderDateMonth")
            choices: fields.monthChoices
            value: fields.month
            onChosen: function (value) { fields.monthChosen(value) }
        }
        DateFieldBox {
            objectName: "dateYear"
            Layout.fillWidth: true
            Layout.preferredWidth: 2
            label: Localization.texts.text("reminderDateYear")
            choices: fields.yearChoices
            value: fields.year
            onChosen: function (value) { fields.yearChosen(value) }
        }
    }

    Text {
        objectName: "dateFooter"
        Layout.fillWidth: true
        text: fields.footer
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.text.bodySmall.font
        color: Theme.colors.onSurfaceVariant
        horizontalAlignment: Text.AlignLeft
    }
}
