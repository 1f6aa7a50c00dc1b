import QtQuick
import QtTest
import Orvanta

Item {
    id: root
    width: 900
    height: 2600

    Component {
        id: editorComponent
        ReminderEditorScreen { anchors.fill: parent }
    }

    SignalSpy { id: closes; signalName: "closePage" }

    function series(id, fields) {
        const e = {
            id: id, title: "Class", notes: "",
            rule: { frequency: "weekly", start: { calendar: "gregorian", year: 2025, month: 3, day: 3 } },
            time: "18:00", timeZoneId: null, colorIndex: 1, isEnabled: true, excludedDates: [],
            createdAt: "2025-01-01T00:00:00.000Z", updatedAt: "2025-01-01T00:00:00.000Z"
        }
        for (const key in fields) e[key] = fields[key]
        return e
    }

    TestCase {
        name: "ReminderEditor"
        when: windowShown

        property var screen: null
        property var editor: null

        function open(args, events) {
            reminderProbe.failWrites(false)
            reminderProbe.seed(JSON.stringify(events || []))
            screen = createTemporaryObject(editorComponent, root, { routeArguments: args })
            verify(screen)
            editor = findChild(screen, "reminderEditorModel")
            verify(editor)
            waitForRendering(screen)
            closes.clear()
            closes.target = screen
        }

        function named(name) {
            const item = findChild(screen, name)
            verify(item, name)
            return item
        }

        function typeTitle(text) {
            named("reminderTitleField").text = text
        }

        function stored() { return JSON.parse(reminderProbe.storedEvents() || "[]") }

        function test_newEventStartsOnTheQueryDayInThePrimaryCalendar_data() {
            return [
                { tag: "query", args: { isNew: true, date: "2025-03-21" }, day: 1, month: 1, year: 1404 },
                { tag: "today", args: { isNew: true, date: null }, day: 12, month: 1, year: 1404 },
            ]
        }

        function test_newEventStartsOnTheQueryDayInThePrimaryCalendar(data) {
            open(data.args)
            const fields = named("reminderDateFields")
            compare(fields.calendar, "persian")
            compare([fields.day, fields.month, fields.year], [data.day, data.month, data.year])
            verify(!named("reminderDelete").visible)
            verify(!named("occurrenceBanner").visible)
            compare(editor.alerts.length, 0)
            compare(named("reminderEditorAppBar").title, Localization.texts.text("titleNewReminder"))
        }

        function test_yearsRunFiveBackAndThirtyAhead() {
            open({ isNew: true, date: null })
            const years = named("reminderDateFields").yearChoices
            compare(years[0].value, 1399)
            compare(years[years.length - 1].value, 1434)
            named("reminderDateFields").yearChosen(1390)
            compare(named("reminderDateFields").yearChoices[0].value, 1390)
        }

        function test_notFound() {
            open({ isNew: false, id: "gone", occurrence: null })
            verify(named("reminderNotFound").visible)
            verify(!named("reminderEditorScroll").visible)
            verify(!named("reminderDelete").visible)
            compare(named("reminderEditorAppBar").title, Localization.texts.text("titleEditReminder"))
        }

        function test_aStoredYearOutsideTheCalendarStillOpens() {
            open({ isNew: false, id: "far", occurrence: null },
                 [series("far", { rule: { frequency: "daily", start: { calendar: "persian", year: 9000, month: 1, day: 1 } } })])
            verify(!named("reminderNotFound").visible)
            verify(named("reminderEditorScroll").visible)
            compare(named("reminderTitleField").text, "Class")
            verify(named("reminderDelete").visible)
        }

        function test_savingANewEvent() {
            open({ isNew: true, date: "2025-03-21" })
            mouseClick(named("reminderSave"))
            verify(named("reminderTitleError").visible)
            compare(stored().length, 0)

            typeTitle("  Birthday ")
            mouseClick(named("reminderSave"))
            compare(closes.count, 1)
            const events = stored()
            compare(events.length, 1)
            compare(events[0].title, "Birthday")
            compare(events[0].id.length, 32)
            compare(events[0].rule.start, { calendar: "persian", year: 1404, month: 1, day: 1 })
            compare(events[0].rule.frequency, "once")
            compare(events[0].time, null)
            compare(events[0].alerts, [])
            verify(!named("reminderSave").enabled)
        }

        function test_aFailedWriteKeepsTheEditorOpen() {
            open({ isNew: true, date: null })
            typeTitle("x")
            reminderProbe.failWrites(true)
            mouseClick(named("reminderSave"))
            const snack = findChild(screen, "snackBar")
            tryCompare(snack, "visible", true)
            compare(snack.text, Localization.texts.text("remindersWriteFailed"))
            compare(closes.count, 0)
            verify(named("reminderSave").enabled)
            reminderProbe.failWrites(false)
        }

        function test_wholeSeriesFromAnOccurrenceKeepsTheFirstDay() {
            open({ isNew: false, id: "s", occurrence: "2025-03-17" }, [series("s")])
            verify(named("occurrenceBanner").visible)
            compare(named("reminderDateFields").day, 17)
            typeTitle("Renamed")
            mouseClick(named("reminderSave"))
            const dialog = named("reminderScopeDialog")
            tryCompare(dialog, "opened", true)
            mouseClick(findChild(dialog.contentItem, "scope_wholeSeries"))
            compare(closes.count, 1)
            const saved = stored()[0]
            compare(saved.title, "Renamed")
            compare(saved.rule.start, { calendar: "gregorian", year: 2025, month: 3, day: 3 })
        }

        // The editor shows no end date, so saving must not lose the stored
        // one while it still bounds a repeating series.
        function test_savingASeriesKeepsItsEndDateWhileItStillApplies_data() {
            return [
                { tag: "unchanged", change: function () {}, until: { calendar: "gregorian", year: 2025, month: 6, day: 30 } },
                { tag: "start moved, still before the end", change: function () { named("reminderDateFields").monthChosen(5) },
                  until: { calendar: "gregorian", year: 2025, month: 6, day: 30 } },
                { tag: "start on the end day", change: function () {
                    named("reminderDateFields").monthChosen(6)
                    named("reminderDateFields").dayChosen(30)
                }, until: { calendar: "gregorian", year: 2025, month: 6, day: 30 } },
                { tag: "no longer repeating", change: function () { mouseClick(named("frequency_once")) }, until: null },
            ]
        }

        function test_savingASeriesKeepsItsEndDateWhileItStillApplies(data) {
            const bounded = series("s", { rule: { frequency: "weekly", start: { calendar: "gregorian", year: 2025, month: 3, day: 3 },
                                                  until: { calendar: "gregorian", year: 2025, month: 6, day: 30 } } })
            open({ isNew: false, id: "s", occurrence: null }, [bounded])
            named("reminderDateFields").calendarChosen("gregorian")
            data.change()
            mouseClick(named("reminderSave"))
            compare(closes.count, 1)
            compare(stored()[0].rule.until, data.until)
        }

        // Dropping the end date would make the finite series endless: the
        // save is refused with the end date named, and nothing is written.
        function test_aStartPastTheStoredEndIsRefused() {
            const bounded = series("s", { rule: { frequency: "weekly", start: { calendar: "gregorian", year: 2025, month: 3, day: 3 },
                                                  until: { calendar: "gregorian", year: 2025, month: 6, day: 30 } } })
            open({ isNew: false, id: "s", occurrence: null }, [bounded])
            named("reminderDateFields").calendarChosen("gregorian")
            named("reminderDateFields").monthChosen(7)
            typeTitle("Renamed")
            mouseClick(named("reminderSave"))
            const snack = findChild(screen, "snackBar")
            tryCompare(snack, "visible", true)
            // The end date named in the calendar's own digits (Latin for the Gregorian one).
            const parts = Localization.texts.text("reminderEditorStartAfterEnd").split("{date}")
            verify(snack.text.startsWith(parts[0]) && snack.text.endsWith(parts[1]), snack.text)
            verify(snack.text.indexOf("30") > 0 && snack.text.indexOf("2025") > 0, snack.text)
            compare(closes.count, 0)
            verify(named("reminderSave").enabled)
            compare(stored()[0].title, "Class")
            compare(stored()[0].rule.until, { calendar: "gregorian", year: 2025, month: 6, day: 30 })
        }

        // A stored interval or count the steppers cannot reach is shown as
        // stored, never changed behind the user's back; Save says what to fix.
        function test_storedStepsOutsideOneTo999AreShownAndRefused_data() {
            return [
                { tag: "interval 1500", rule: { interval: 1500 }, interval: 1500, count: null,
                  key: "reminderEditorIntervalOutOfRange", field: "{interval}", shown: 1500,
                  fix: function () { editor.stepInterval(-1) }, saved: { interval: 999, count: null } },
                { tag: "count 0", rule: { count: 0 }, interval: 1, count: 0,
                  key: "reminderEditorCountOutOfRange", field: "{count}", shown: 0,
                  fix: function () { editor.stepCount(1) }, saved: { interval: 1, count: 1 } },
                { tag: "count 4000", rule: { count: 4000 }, interval: 1, count: 4000,
                  key: "reminderEditorCountOutOfRange", field: "{count}", shown: 4000,
                  fix: function () { editor.stepCount(-1) }, saved: { interval: 1, count: 999 } },
            ]
        }

        function test_storedStepsOutsideOneTo999AreShownAndRefused(data) {
            const rule = { frequency: "daily", start: { calendar: "gregorian", year: 2025, month: 3, day: 3 } }
            for (const key in data.rule) rule[key] = data.rule[key]
            open({ isNew: false, id: "s", occurrence: null }, [series("s", { rule: rule })])
            compare(editor.interval, data.interval)
            if (data.count !== null) compare(editor.count, data.count)
            mouseClick(named("reminderSave"))
            const snack = findChild(screen, "snackBar")
            tryCompare(snack, "visible", true)
            compare(snack.text, Localization.texts.text(data.key).replace(data.field, Localization.texts.integer(data.shown)))
            compare(closes.count, 0)
            compare(JSON.stringify(stored()[0].rule), JSON.stringify(rule))  // nothing written

            data.fix()
            mouseClick(named("reminderSave"))
            compare(closes.count, 1)
            compare(stored()[0].rule.interval, data.saved.interval)
            compare(stored()[0].rule.count, data.saved.count)
        }

        function test_onlyThisOccurrenceSplitsItOff() {
            open({ isNew: false, id: "s", occurrence: "2025-03-17" }, [series("s")])
            typeTitle("Moved class")
            editor.setTime(19, 30)
            mouseClick(named("reminderSave"))
            const dialog = named("reminderScopeDialog")
            tryCompare(dialog, "opened", true)
            mouseClick(findChild(dialog.contentItem, "scope_thisOnly"))
            compare(closes.count, 1)
            const events = stored()
            compare(events.length, 2)
            compare(events[0].excludedDates, ["2025-03-17"])
            compare(events[1].seriesId, "s")
            compare(events[1].rule.frequency, "once")
            compare(events[1].rule.start, { calendar: "gregorian", year: 2025, month: 3, day: 17 })
            compare(events[1].time, "19:30")
        }

        function test_dismissingTheScopeDialogSavesNothing() {
            open({ isNew: false, id: "s", occurrence: "2025-03-17" }, [series("s")])
            typeTitle("Renamed")
            mouseClick(named("reminderSave"))
            const dialog = named("reminderScopeDialog")
            tryCompare(dialog, "opened", true)
            mouseClick(findChild(dialog.footer, "scopeCancel"))
            tryCompare(dialog, "visible", false)
            compare(closes.count, 0)
            compare(stored()[0].title, "Class")
        }

        function test_deletingOneOccurrenceAsksNoConfirmation() {
            open({ isNew: false, id: "s", occurrence: "2025-03-17" }, [series("s")])
            mouseClick(named("reminderDelete"))
            const dialog = named("reminderScopeDialog")
            tryCompare(dialog, "opened", true)
            mouseClick(findChild(dialog.contentItem, "scope_thisOnly"))
            compare(closes.count, 1)
            compare(stored()[0].excludedDates, ["2025-03-17"])
        }

        function test_deletingTheSeriesAsksFirstAndTakesItsReplacements() {
            open({ isNew: false, id: "s", occurrence: null },
                 [series("s"), series("r", { rule: { frequency: "once", start: { calendar: "gregorian", year: 2025, month: 3, day: 18 } },
                                             seriesId: "s" })])
            verify(!named("occurrenceBanner").visible)
            mouseClick(named("reminderDelete"))
            const confirm = named("reminderDeleteDialog")
            tryCompare(confirm, "opened", true)
            mouseClick(findChild(confirm.footer, "deleteConfirm"))
            compare(closes.count, 1)
            compare(stored().length, 0)
        }

        function test_replacementShowsNoRepeatSection() {
            open({ isNew: false, id: "r", occurrence: "2025-03-18" },
                 [series("s"), series("r", { rule: { frequency: "once", start: { calendar: "gregorian", year: 2025, month: 3, day: 18 } },
                                             seriesId: "s" })])
            verify(!named("reminderRepeatSection").visible)
            verify(!named("occurrenceBanner").visible)
        }

        function test_alertsDefaultTimesAndDuplicates() {
            open({ isNew: true, date: null })
            compare([editor.defaultAlertHour, editor.defaultAlertMinute], [8, 0])
            mouseClick(named("reminderAllDaySwitch"))
            compare(editor.timeText, Localization.texts.integer(0) + Localization.texts.integer(9) + ":"
                    + Localization.texts.integer(0) + Localization.texts.integer(0))
            compare([editor.defaultAlertHour, editor.defaultAlertMinute], [9, 0])

            mouseClick(named("alertAdd"))
            const dialog = named("eventAlertDialog")
            tryCompare(dialog, "opened", true)
            compare([dialog.days, dialog.hour, dialog.minute], [0, 9, 0])
            mouseClick(findChild(dialog.footer, "alertConfirm"))
            tryCompare(dialog, "visible", false)
            compare(editor.alerts.length, 1)

            verify(!editor.putAlert(-1, 0, 9, 0))
            const snack = findChild(screen, "snackBar")
            tryCompare(snack, "visible", true)
            compare(snack.text, Localization.texts.text("reminderEditorDuplicateAlert"))
            compare(editor.alerts.length, 1)
            // The same alert put back in its own row is no change and no message.
            snack.visible = false
            verify(!editor.putAlert(0, 0, 9, 0))
            verify(!snack.visible)
        }

        function test_alertRowsNameTheDaysBeforeInTheSingularForOne() {
            SettingsModel.setLanguage("en")
            open({ isNew: true, date: null })
            verify(editor.putAlert(-1, 0, 8, 0))
            verify(editor.putAlert(-1, 1, 8, 0))
            verify(editor.putAlert(-1, 2, 8, 0))
            const titles = editor.alerts.map((a) => a.title)
            SettingsModel.setLanguage("fa")
            compare(titles.sort(), ["1 day before the event", "2 days before the event", "On the day"])
        }

        function luminance(c) {
            const channel = (v) => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
            return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b)
        }
        function contrast(a, b) {
            const la = luminance(a), lb = luminance(b)
            return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
        }

        // The house drop-down: it opens on the chosen month (the last of
        // twelve, out of view at the top of the list), and the row under the
        // pointer stays readable.
        function test_theDateDropDownsOpenAtTheValueWithReadableRows() {
            open({ isNew: true, date: "2026-03-01" })
            const fields = named("reminderDateFields")
            compare([fields.day, fields.month, fields.year], [10, 12, 1404])
            const month = named("dateMonthCombo")
            mouseClick(month)
            tryCompare(month.popup, "opened", true)
            const list = month.popup.contentItem
            compare(list.objectName, "choiceList")
            tryVerify(() => list.itemAtIndex(11) !== null)
            const chosen = list.itemAtIndex(11)
            verify(chosen.y >= list.contentY - 0.5 && chosen.y + chosen.height <= list.contentY + list.height + 0.5,
                   chosen.y + " " + list.contentY)

            mouseMove(chosen, chosen.width / 2, chosen.height / 2)
            tryCompare(month, "highlightedIndex", 11)
            verify(chosen.highlighted)
            verify(contrast(chosen.contentItem.color, chosen.background.color) >= 4.5)
            month.popup.close()
            tryCompare(month.popup, "visible", false)
        }

        function test_steppersStayWithinOneTo999AndCountStartsAtTen() {
            open({ isNew: true, date: null })
            mouseClick(named("frequency_daily"))
            const interval = named("reminderInterval")
            verify(interval.visible)
            verify(!interval.canDecrease)
            for (let i = 0; i < 1100; ++i) editor.stepInterval(1)
            compare(editor.interval, 999)
            verify(!interval.canIncrease)

            verify(!named("reminderCount").visible)
            mouseClick(named("endsAfterCount"))
            compare(editor.count, 10)
            verify(named("reminderCount").visible)
            for (let i = 0; i < 20; ++i) editor.stepCount(-1)
            compare(editor.count, 1)
            verify(!named("reminderCount").canDecrease)
            mouseClick(named("endsNever"))
            verify(!editor.hasCount)
        }

        function test_policyOnlyOnDays29To31() {
            open({ isNew: true, date: "2025-01-28" })
            const fields = named("reminderDateFields")
            fields.calendarChosen("gregorian")
            compare(fields.day, 28)
            mouseClick(named("frequency_monthlyByDay"))
            verify(!named("reminderPolicy").visible)
            fields.dayChosen(29)
            verify(named("reminderPolicy").visible)
            mouseClick(named("frequency_weekly"))
            verify(!named("reminderPolicy").visible)
            verify(named("reminderWeekdays").visible)
        }

        function test_dateFieldsClampAndSwitchCalendars() {
            open({ isNew: true, date: "2025-01-31" })
            const fields = named("reminderDateFields")
            fields.calendarChosen("gregorian")
            compare([fields.day, fields.month, fields.year], [31, 1, 2025])
            fields.monthChosen(2)
            compare([fields.day, fields.month, fields.year], [28, 2, 2025])
            compare(fields.dayChoices.length, 28)

            fields.dayChosen(21)
            fields.monthChosen(3)
            fields.calendarChosen("persian")
            compare([fields.calendar, fields.day, fields.month, fields.year], ["persian", 1, 1, 1404])
            fields.calendarChosen("gregorian")
            compare([fields.day, fields.month, fields.year], [21, 3, 2025])
        }

        function test_weekdayChipsFollowTheReadingOrder() {
            open({ isNew: true, date: null })
            mouseClick(named("frequency_weekly"))
            waitForRendering(screen)
            compare(editor.weekdays.map(function (d) { return d.iso }), [6, 7, 1, 2, 3, 4, 5])
            mouseClick(named("weekday_1"))
            verify(editor.weekdays[2].selected)
        }
    }
}
