import QtQuick
import QtTest
import Orvanta

Item {
    id: root
    width: 900
    height: 1400

    Component {
        id: summaryComponent
        WorkShiftSummaryChips {}
    }
    Component {
        id: chipComponent
        WorkShiftChip {}
    }

    Component {
        id: screenComponent
        WorkShiftScheduleScreen { anchors.fill: parent }
    }

    TestCase {
        name: "WorkShiftScheduleScreen"
        when: windowShown

        property var screen: null
        readonly property string d2r1: '{"enabled":true,"startDateIso":"2024-03-01","presetId":"d2r1","customPattern":["day"]}'

        function open(rota, mirrored) {
            Theme.reducedMotion = false
            shiftProbe.failWrites(false)
            shiftProbe.failCopies(false)
            shiftProbe.resetCopies()
            shiftProbe.setLanguage("en")
            shiftProbe.setCalendar("gregorian")
            shiftProbe.seed(rota)
            screen = createTemporaryObject(screenComponent, root)
            verify(screen)
            screen.LayoutMirroring.enabled = mirrored === true
            screen.LayoutMirroring.childrenInherit = true
            waitForRendering(screen)
        }
        function named(name, within) {
            const item = findChild(within || screen, name)
            verify(item, name)
            return item
        }
        function schedule() { return named("workShiftPager") }
        function title() { return named("workShiftMonthTitle").text }
        function settle() {
            tryVerify(function () { return !schedule().moving }, 2000)
            waitForRendering(screen)
        }
        // A horizontal drag over the body: `steps` moves `ms` apart.
        function drag(dx, steps, ms) {
            const body = named("workShiftScheduleBody")
            const x = body.width / 2, y = body.height / 2
            mousePress(body, x, y)
            for (let i = 1; i <= steps; ++i) mouseMove(body, x + dx * i / steps, y, ms)
            mouseRelease(body, x + dx, y, Qt.LeftButton, Qt.NoModifier, ms)
            settle()
        }

        function test_firstDisplayShowsTodaysMonthAtItsPage() {
            open(d2r1)
            compare(title(), "March 2024")
            const page = schedule().currentItem
            verify(page)
            const table = named("workShiftMonth-24278", page)
            verify(table)
            const first = named("work-shift-row-2024-03-01", page)
            compare(named("rowChip", first).label, "Day shift")
            compare(named("rowChip", named("work-shift-row-2024-03-03", page)).label, "Off")
        }

        function test_buttonPressesDuringTheAnimationAddUp() {
            open(d2r1)
            const next = named("workShiftNext")
            mouseClick(next)
            mouseClick(next)
            verify(schedule().moving || schedule().contentX !== 0)
            settle()
            compare(title(), "May 2024")
            mouseClick(named("workShiftPrevious"))
            settle()
            compare(title(), "April 2024")
        }

        function test_swipesTurnAtFortyPixelsOrEightyPixelsPerSecond_data() {
            return [
                { tag: "30 px slowly", dx: -30, steps: 3, ms: 200, title: "March 2024" },
                { tag: "50 px slowly", dx: -50, steps: 5, ms: 200, title: "April 2024" },
                { tag: "50 px back", dx: 50, steps: 5, ms: 200, title: "February 2024" },
            ]
        }
        function test_swipesTurnAtFortyPixelsOrEightyPixelsPerSecond(data) {
            open(d2r1)
            drag(data.dx, data.steps, data.ms)
            compare(title(), data.title)
        }

        function test_theSwipeRuleDecidesByFlingThenDistanceMirroredRightToLeft_data() {
            return [
                { tag: "fling right, LTR", mirrored: false, distance: 10, velocity: 100, title: "February 2024" },
                { tag: "fling left beats the distance", mirrored: false, distance: 60, velocity: -100, title: "April 2024" },
                { tag: "slow short drag", mirrored: false, distance: 30, velocity: 20, title: "March 2024" },
                { tag: "fling right, RTL", mirrored: true, distance: 10, velocity: 100, title: "April 2024" },
                { tag: "drag left, RTL", mirrored: true, distance: -50, velocity: 0, title: "February 2024" },
            ]
        }
        function test_theSwipeRuleDecidesByFlingThenDistanceMirroredRightToLeft(data) {
            open(d2r1, data.mirrored)
            screen.swipeEnded(data.distance, data.velocity)
            settle()
            compare(title(), data.title)
        }

        function test_reducedMotionJumpsAndTheEndsStop() {
            open(d2r1)
            Theme.reducedMotion = true
            mouseClick(named("workShiftNext"))
            verify(!schedule().moving)
            compare(title(), "April 2024")
            verify(!schedule().interactive)
            // The last month every calendar can convert: turning on does nothing.
            const pager = schedule()
            screen.turn(pager.count - 1 - pager.currentIndex)
            settle()
            const last = title()
            compare(last, "February 3799")
            mouseClick(named("workShiftNext"))
            settle()
            compare(title(), last)
            verify(!named("workShiftNext").enabled)
            screen.turn(-pager.currentIndex)
            settle()
            const first = title()
            verify(first.endsWith(" 622"), first)
            screen.turn(-1)
            compare(title(), first)
            verify(!named("workShiftPrevious").enabled)
            Theme.reducedMotion = false
        }

        function test_fridaysHaveTheHolidayBorderWithoutOccasions() {
            open(d2r1)
            const friday = named("work-shift-row-2024-03-08", schedule().currentItem)
            const thursday = named("work-shift-row-2024-03-07", schedule().currentItem)
            compare(friday.border.width, 1.4)
            compare(thursday.border.width, 1)
            verify(Qt.colorEqual(named("rowTitle", friday).color, Theme.dark ? "#FF8A80" : "#D32F2F"))
            verify(Qt.colorEqual(named("rowTitle", thursday).color, Theme.colors.onSurface))
        }

        function test_summaryFoldsFromFiveRuns_data() {
            return [
                { tag: "four runs", preset: "d2r1n2r3", folded: false },
                { tag: "six runs", preset: "d2r1e2r1n2r3", folded: true },
            ]
        }
        function test_summaryFoldsFromFiveRuns(data) {
            open('{"startDateIso":"2024-03-01","presetId":"' + data.preset + '"}')
            const page = schedule().currentItem
            compare(named("workShiftSummaryTile", page).visible, data.folded)
            compare(named("workShiftSummaryChips", page).visible, !data.folded)
            if (data.folded) {
                mouseClick(named("workShiftSummaryToggle", page))
                verify(named("workShiftSummaryChips", page).visible)
            }
            waitForRendering(screen)
            const summary = named("workShiftSummaryChips", page)
            compare(verifyCentredLines(summary).length, 1)
            verify(summary.mapToItem(page, 0, 0).y >= 0, "the summary stands whole at the page's top")
        }

        // Every line of the summary is centred in the summary's width and
        // none is wider than it.
        function verifyCentredLines(summary) {
            const lines = []
            for (let i = 0; i < summary.children.length; ++i) {
                const column = summary.children[i]
                for (let j = 0; j < column.children.length; ++j) {
                    const line = column.children[j]
                    if (line.objectName === "workShiftSummaryLine") lines.push(line)
                }
            }
            verify(lines.length > 0)
            for (const line of lines) {
                verify(line.width <= summary.width, "line " + line.width + " in " + summary.width)
                fuzzyCompare(line.x + line.width / 2, summary.width / 2, 1)
            }
            return lines
        }

        function test_theSummaryIsACentredWrap_data() {
            return [
                { tag: "one line", width: 600, wrapped: false },
                { tag: "wrapped", width: 150, wrapped: true },
                { tag: "right to left", width: 150, wrapped: true, mirrored: true },
            ]
        }
        function test_theSummaryIsACentredWrap(data) {
            const runs = [{ kind: 0, label: "2 Day" }, { kind: 3, label: "1 Off" }, { kind: 1, label: "2 Evening" },
                          { kind: 3, label: "1 Off" }, { kind: 2, label: "2 Night" }, { kind: 3, label: "3 Off" }]
            const summary = createTemporaryObject(summaryComponent, root, { width: data.width, runs: runs })
            summary.LayoutMirroring.enabled = data.mirrored === true
            summary.LayoutMirroring.childrenInherit = true
            waitForRendering(summary)
            const lines = verifyCentredLines(summary)
            compare(lines.length > 1, data.wrapped)
            const chipsOf = (line) => Array.from(line.children).filter((c) => c.objectName === "workShiftSummaryChip")
            let chips = 0
            for (const line of lines) chips += chipsOf(line).length
            compare(chips, runs.length)
            const first = chipsOf(lines[0])[0], second = chipsOf(lines[0])[1]
            compare(first.label, "2 Day")
            compare(first.x > second.x, data.mirrored === true)
        }

        function test_offAndNightHaveDifferentMoons() {
            const night = createTemporaryObject(chipComponent, root, { kind: 2, label: "Night" })
            const off = createTemporaryObject(chipComponent, root, { kind: 3, label: "Off" })
            verify(named("workShiftChipIcon", night).visible)
            verify(!named("workShiftChipRestIcon", night).visible)
            verify(!named("workShiftChipIcon", off).visible)
            verify(named("workShiftChipRestIcon", off).visible)
        }

        function test_copyPutsTheMonthOnTheClipboard() {
            open('{"enabled":false,"startDateIso":"2024-03-01","presetId":"d2r1"}')
            mouseClick(named("work-shift-share"))
            const text = shiftProbe.copied()
            const lines = text.split("\n")
            compare(lines.slice(0, 6), ["Work shift table", "March 2024", "Shift pattern: 2 Day 1 Off",
                                        "1 March 2024 Friday — Day shift", "2 March 2024 Saturday — Day shift",
                                        "3 March 2024 Sunday — Off"])
            compare(lines[lines.length - 1], "31 March 2024 Sunday — Day shift")
            compare(named("snackBar").text, "Work shift table copied to clipboard.")
            shiftProbe.failCopies(true)
            mouseClick(named("work-shift-share"))
            compare(named("snackBar").text, "Could not copy the work shift table.")
        }

        function test_withoutAStartDateOrCycleAMessageAndNoCopy_data() {
            return [
                { tag: "no start date", rota: "", message: "Select a cycle start date to show the table." },
                { tag: "no cycle", rota: '{"startDateIso":"2024-03-01","presetId":"none"}',
                  message: "Select or create a shift pattern." },
            ]
        }
        function test_withoutAStartDateOrCycleAMessageAndNoCopy(data) {
            open(data.rota)
            const page = schedule().currentItem
            compare(named("workShiftMessageText", page).text, data.message)
            verify(!named("work-shift-share").enabled)
        }

        function test_aNewPrimaryCalendarReseedsToTodaysMonthInIt() {
            open(d2r1)
            mouseClick(named("workShiftNext"))
            settle()
            shiftProbe.setCalendar("persian")
            tryCompare(named("workShiftMonthTitle"), "text", "Esfand ۱۴۰۲")
            settle()
            // 1 Esfand 1402, with the Gregorian date under it.
            tryVerify(function () { return findChild(schedule().currentItem, "work-shift-row-2024-02-20") !== null })
            const row = named("work-shift-row-2024-02-20", schedule().currentItem)
            compare(named("rowSubtitle", row).text, "20 February 2024")
            compare(named("rowTitle", row).text, "Esfand  Tuesday")
        }
    }
}
