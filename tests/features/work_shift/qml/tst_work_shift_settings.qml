import QtQuick
import QtTest
import Orvanta

Item {
    id: root
    width: 900
    height: 1600

    Component {
        id: screenComponent
        WorkShiftSettingsScreen { anchors.fill: parent }
    }

    // A window of a phone's size.
    Item { id: phone; width: 599; height: 760 }

    SignalSpy { id: routes; signalName: "openRoute" }

    TestCase {
        name: "WorkShiftSettingsScreen"
        when: windowShown

        property var screen: null

        function open(rota, language, calendar, within) {
            shiftProbe.failWrites(false)
            shiftProbe.setLanguage(language || "en")
            shiftProbe.setCalendar(calendar || "gregorian")
            shiftProbe.seed(rota || "")
            screen = createTemporaryObject(screenComponent, within || root)
            verify(screen)
            waitForRendering(screen)
            routes.clear()
            routes.target = screen
        }
        function named(name, within) {
            const item = findChild(within || screen, name)
            verify(item, name)
            return item
        }
        function stored() { return JSON.parse(shiftProbe.stored()) }
        function selectedPreset() {
            const list = named("workShiftPresetList")
            let found = []
            for (let i = 0; i < list.children.length; ++i) {
                const row = list.children[i]
                if (row.selected === true) found.push(row.objectName)
            }
            return found
        }
        function wheelLabel(wheel) { return wheel.accessibleValue }
        function chooseOnWheel(wheel, value) {
            wheel.select(value)
            waitForRendering(screen)
        }

        function test_aFreshInstallation_data() {
            return [
                { tag: "en", language: "en", day1: "Day 1" },
                { tag: "fa", language: "fa", day1: "روز اول" },
                { tag: "ar", language: "ar", day1: "اليوم الأول" },
            ]
        }
        function test_aFreshInstallation(data) {
            open("", data.language)
            verify(named("workShiftEnabledSwitch").checked)
            compare(named("workShiftStartDateValue").text, Localization.texts.text("workShiftStartDateHint"))
            // The wheel shows today (15 March 2024) without storing anything.
            compare(named("shift-year-wheel").currentValue, 2024)
            compare(named("shift-month-wheel").currentValue, 3)
            compare(named("shift-day-wheel-2024-3").currentValue, 15)
            compare(shiftProbe.stored(), "")
            compare(selectedPreset(), ["work-shift-preset-none"])
            compare(named("workShiftPresetList").children.length - 1, 45)
            mouseClick(named("workShiftTabCustom"))
            const day = named("workShiftCustomDay0")
            compare(named("dayName", day).text, data.day1)
            verify(!named("removeDay", day).visible)
            compare(named("kindSelector", day).selected, 0)
            verify(named("workShiftUsePattern").visible)
        }

        function test_aPresetStartsTodayAndDisabledStaysWithoutADate() {
            open("")
            mouseClick(named("work-shift-preset-d2r2"))
            compare(stored().presetId, "d2r2")
            compare(stored().startDateIso, "2024-03-15")
            compare(named("workShiftStartDateValue").text, "15 March 2024")
            compare(selectedPreset(), ["work-shift-preset-d2r2"])

            open("")
            mouseClick(named("work-shift-preset-none"))
            compare(stored().presetId, "none")
            compare(stored().startDateIso, null)
        }

        function test_theDayWheelClampsToTheMonthsLength() {
            open('{"startDateIso":"2024-03-31","presetId":"d1r1"}')
            compare(named("shift-day-wheel-2024-3").currentValue, 31)
            chooseOnWheel(named("shift-month-wheel"), 4)
            compare(stored().startDateIso, "2024-04-30")
            tryCompare(named("shift-day-wheel-2024-4"), "currentValue", 30)
            compare(named("workShiftStartDateValue").text, "30 April 2024")
        }

        function test_theYearWheelStartsThirtyYearsBackAndGrows() {
            open('{"startDateIso":"2024-03-20","presetId":"d1r1"}', "fa", "persian")
            let years = named("shift-year-wheel")
            compare(years.currentValue, 1403)
            compare(years.min, 1373)
            compare(years.max, 1433)
            chooseOnWheel(years, 1420)
            years = named("shift-year-wheel")
            compare(years.min, 1373)
            compare(years.max, 1450)
            compare(years.currentValue, 1420)
            compare(stored().startDateIso.substring(0, 4), "2041")
        }

        function test_theYearWheelStopsAtTheConvertibleYears() {
            // The last Gregorian month every calendar converts lies in 3798.
            open('{"startDateIso":"3790-06-01","presetId":"d1r1"}')
            const years = named("shift-year-wheel")
            verify(years.max < 3800, years.max)
            chooseOnWheel(years, years.max)
            chooseOnWheel(named("shift-month-wheel"), 12)
            // A month beyond the range is stored as the range's last month,
            // and the wheel shows it.
            verify(stored().startDateIso <= "3799-02-28", stored().startDateIso)
            const date = stored().startDateIso.split("-")
            tryCompare(named("shift-month-wheel"), "currentValue", Number(date[1]))
        }

        function test_customRowsEditTheCycleAndStopAtOne() {
            open('{"startDateIso":"2024-03-01","presetId":"custom","customPattern":["day","night","rest"]}')
            // The section opens on the custom tab; no preset is selected.
            verify(named("workShiftCustomEditor").visible)
            compare(selectedPreset(), [])
            verify(!named("workShiftUsePattern").visible)
            mouseClick(named("segment_2", named("workShiftCustomDay0")))
            compare(stored().customPattern, ["night", "night", "rest"])
            waitForRendering(screen)
            mouseClick(named("work-shift-add-next-day"))
            waitForRendering(screen)
            compare(stored().customPattern, ["night", "night", "rest", "day"])
            for (let i = 0; i < 3; ++i) {
                mouseClick(named("removeDay", named("workShiftCustomDay0")))
                waitForRendering(screen)
            }
            compare(stored().customPattern, ["day"])
            verify(!named("removeDay", named("workShiftCustomDay0")).visible)
            // A preset tap switches the cycle but not the tab.
            mouseClick(named("workShiftTabPresets"))
            mouseClick(named("work-shift-preset-d1r1"))
            compare(stored().presetId, "d1r1")
        }

        // A cycle of any length from a backup or a hand edit: it is read up
        // to a leap year, and only the rows in view are made.
        function test_aVeryLongCycleOpensWithTheRowsInViewOnly() {
            const cycle = []
            for (let i = 0; i < 5000; ++i) cycle.push(i % 2 ? "rest" : "day")
            open(JSON.stringify({ startDateIso: "2024-03-01", presetId: "custom", customPattern: cycle }))
            const list = named("workShiftSettingsScroll")
            compare(list.count, 366)
            compare(findChild(screen, "workShiftCustomDay365"), null)
            verify(!named("work-shift-add-next-day").enabled)
            list.positionViewAtEnd()
            waitForRendering(screen)
            compare(named("kindSelector", named("workShiftCustomDay365")).selected, 3)  // the 366th day: rest
        }

        // The cards above the cycle lay themselves out after the list has
        // placed them: on a window of the phone's size the screen still opens
        // at its top, whichever tab the stored cycle opens on.
        function test_opensAtItsTop_data() {
            return [
                { tag: "a preset", rota: '{"startDateIso":"2025-03-01","presetId":"d2r2n2r2"}' },
                { tag: "a custom cycle", rota: '{"startDateIso":"2025-03-01","presetId":"custom","customPattern":["day","evening","night","rest","rest"]}' },
            ]
        }
        function test_opensAtItsTop(data) {
            open(data.rota, "fa", "persian", phone)
            const list = named("workShiftSettingsScroll")
            verify(list.contentHeight > list.height, "the page must scroll for this test to mean anything")
            tryVerify(function () { return list.atYBeginning }, 1000, "contentY " + list.contentY + ", originY " + list.originY)
            const card = named("workShiftEnableCard")
            verify(card.mapToItem(list, 0, 0).y >= 0)
        }

        function test_theCalendarSwitchAndTheTableButton() {
            open('{"startDateIso":"2024-03-01","presetId":"d1r1"}')
            mouseClick(named("workShiftEnabledSwitch"))
            compare(stored().enabled, false)
            mouseClick(named("work-shift-table-button"))
            compare(routes.count, 1)
            compare(routes.signalArguments[0][0], "/work-shifts/schedule")
        }

        function test_aFailedWriteShowsTheSnackBarAndKeepsTheChoice() {
            open("")
            shiftProbe.failWrites(true)
            mouseClick(named("work-shift-preset-d2r1"))
            compare(named("snackBar").text, "Could not save the work shift settings. Try again.")
            verify(named("snackBar").visible)
            compare(selectedPreset(), ["work-shift-preset-d2r1"])
            shiftProbe.failWrites(false)
        }

        function test_aNewPrimaryCalendarGivesAFreshWheelOnTheSameDate() {
            open('{"startDateIso":"2024-03-20","presetId":"d1r1"}')
            verify(named("start-wheel-gregorian"))
            shiftProbe.setCalendar("persian")
            waitForRendering(screen)
            const wheel = named("start-wheel-persian")
            compare(named("shift-year-wheel", wheel).currentValue, 1403)
            compare(named("shift-month-wheel", wheel).currentValue, 1)
            compare(named("shift-day-wheel-1403-1", wheel).currentValue, 1)
            compare(stored().startDateIso, "2024-03-20")
        }
    }
}
