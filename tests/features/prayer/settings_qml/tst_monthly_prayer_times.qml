import QtQuick
import QtTest
import Orvanta

Item {
    id: root
    width: 900
    height: 2400

    Component {
        id: screenComponent
        MonthlyPrayerTimesScreen { anchors.fill: parent }
    }

    TestCase {
        name: "MonthlyPrayerTimes"
        when: windowShown

        property var screen: null
        // Rajab 1446, the hijri month of 15 January 2025.
        readonly property int rajab1446: 1446 * 12 + 7 - 13

        function init() {
            prayerProbe.reset()
            screen = createTemporaryObject(screenComponent, root)
            verify(screen)
            waitForRendering(screen)
        }
        function cleanup() {
            prayerProbe.reset()
            root.width = 900
            root.height = 2400
        }

        function named(name) {
            const item = findChild(screen, name)
            verify(item, name)
            return item
        }
        function showPage(index) {
            screen.showMonth(index)
            tryCompare(screen.monthly, "current", index)
            waitForRendering(screen)
        }

        function test_startsAtTodaysHijriMonth() {
            compare(screen.monthly.current, rajab1446)
            compare(named("monthlyTitle").text, screen.monthly.monthTitleOf(rajab1446))
            // The year in hijri digits, whatever the language.
            verify(named("monthlyTitle").text.indexOf("١٤٤٦") >= 0, named("monthlyTitle").text)
            compare(screen.monthly.title, "Monthly prayer times in تهران")
            // Tens of thousands of months, never listed.
            verify(screen.monthly.pageCount > 39000 && screen.monthly.pageCount < 39400)
        }

        function test_endButtons() {
            showPage(0)
            verify(!named("monthlyPrevious").enabled)
            verify(named("monthlyNext").enabled)
            showPage(screen.monthly.pageCount - 1)
            verify(named("monthlyPrevious").enabled)
            verify(!named("monthlyNext").enabled)
        }

        function test_resizeKeepsTheMonth() {
            root.width = 599
            waitForRendering(screen)
            compare(screen.pager.indexAt(screen.pager.contentX + screen.pager.width / 2,
                                         screen.pager.contentY + screen.pager.height / 2), rajab1446)
            root.width = 900
            waitForRendering(screen)
            compare(screen.monthly.current, rajab1446)
        }

        function test_buttonsTurnOnePage() {
            mouseClick(named("monthlyNext"))
            tryCompare(screen.monthly, "current", rajab1446 + 1)
            mouseClick(named("monthlyPrevious"))
            tryCompare(screen.monthly, "current", rajab1446)
        }

        function test_fridaysAreRedAndTodayIsInThePrimaryColour() {
            tryVerify(() => findChild(screen, "monthlyDay_2025-01-17") !== null)
            const friday = findChild(findChild(screen, "monthlyDay_2025-01-17"), "monthlyHeading")
            verify(Qt.colorEqual(friday.color, Theme.dark ? "#FF8A80" : "#D32F2F"))
            const today = findChild(findChild(screen, "monthlyDay_2025-01-15"), "monthlyHeading")
            verify(Qt.colorEqual(today.color, Theme.colors.primary))
            const thursday = findChild(findChild(screen, "monthlyDay_2025-01-16"), "monthlyHeading")
            verify(Qt.colorEqual(thursday.color, Theme.colors.onSurface))
        }

        function test_tableShowsTheVisibleTimes() {
            tryVerify(() => findChild(screen, "monthlyDay_2025-01-15") !== null)
            const day = findChild(screen, "monthlyDay_2025-01-15")
            verify(findChild(day, "monthlyCell_fajr"))
            verify(findChild(day, "monthlyCell_maghrib"))
            verify(!findChild(day, "monthlyCell_isha"))
            verify(findChild(day, "monthlyCell_fajr").Accessible.name.indexOf("Fajr، ") === 0)
        }

        function test_anotherPrayerZoneChangesTheTimes() {
            const fajr = () => {
                const day = findChild(screen, "monthlyDay_2025-01-15")
                const cell = day ? findChild(day, "monthlyCell_fajr") : null
                return cell ? cell.Accessible.name : ""
            }
            tryVerify(() => fajr().length > 0)
            const inTehran = fajr()
            // Kathmandu is 2 h 15 min ahead of Tehran.
            prayerProbe.setTimeZone("Asia/Kathmandu")
            tryVerify(() => fajr() !== inTehran && fajr().length > 0)
            const minutes = (text) => {
                const clock = text.split("، ")[1].split(":")
                return Number(clock[0]) * 60 + Number(clock[1])
            }
            compare(minutes(fajr()) - minutes(inTehran), 135)
            // The month shown stays.
            compare(screen.monthly.current, rajab1446)
        }

        function test_noVisibleTimeShowsTheHintAndDisablesCopy() {
            for (const time of ["fajr", "sunrise", "dhuhr", "maghrib"]) mouseClick(named("monthlyChip_" + time))
            compare(screen.monthly.visibleTimes, [])
            verify(!named("monthlyCopy").enabled)
            tryVerify(() => findChild(screen, "monthlyNoTime") && findChild(screen, "monthlyNoTime").visible)
            mouseClick(named("monthlyChip_isha"))
            compare(screen.monthly.visibleTimes, ["isha"])
            verify(named("monthlyCopy").enabled)
        }

        function test_copiedTextEndsWithoutALineFeed() {
            mouseClick(named("monthlyChip_sunrise"))
            mouseClick(named("monthlyChip_dhuhr"))
            mouseClick(named("monthlyCopy"))
            tryCompare(named("snackBar"), "visible", true)
            compare(named("snackBar").text, "This month’s prayer times were copied to the clipboard.")
            const text = prayerProbe.clipboardText()
            verify(text.startsWith("Monthly prayer times\n" + named("monthlyTitle").text + "\nPrayer times for تهران\n\n"),
                   text.slice(0, 200))
            verify(!text.endsWith("\n"))
            verify(!text.endsWith(" "))
            // Per day: an empty line, the hijri date, the other calendars and two times.
            const blocks = text.split("\n\n").slice(1)
            verify(blocks.length >= 29)
            for (const block of blocks) {
                const lines = block.split("\n")
                compare(lines.length, 4, block)
                verify(lines[1].indexOf(" · ") > 0, block)
                verify(lines[2].startsWith("Fajr: "), block)
                verify(lines[3].startsWith("Maghrib: "), block)
            }
        }

        function test_aFailedCopySaysSo() {
            prayerProbe.failClipboard(true)
            ignoreWarning("prayer.monthly_copy_failed: the clipboard did not take the text")
            mouseClick(named("monthlyCopy"))
            tryCompare(named("snackBar"), "visible", true)
            compare(named("snackBar").text, "Couldn’t copy this month’s prayer times.")
            compare(prayerProbe.clipboardText(), "")
            // Nothing else changes: the month and the columns stay.
            compare(screen.monthly.current, rajab1446)
            compare(screen.monthly.visibleTimes, ["fajr", "sunrise", "dhuhr", "maghrib"])
            verify(named("monthlyCopy").enabled)
        }

        function shownList() {
            const page = screen.pager.itemAtIndex(screen.monthly.current)
            verify(page)
            return page.list
        }

        function test_eachMonthKeepsItsScrollPosition() {
            root.height = 700
            waitForRendering(screen)
            tryVerify(() => shownList().count > 20)
            let list = shownList()
            list.flick(0, -1500)
            tryVerify(() => !list.moving)
            const kept = list.contentY - list.originY
            verify(kept > 200, kept)

            // Away and back: the page is made anew and opens where it was left.
            showPage(rajab1446 + 3)
            compare(shownList().contentY - shownList().originY, -shownList().topMargin)
            showPage(rajab1446)
            tryVerify(() => shownList().count > 20)
            tryCompare(shownList(), "contentY", shownList().originY + kept)

            // A rebuild of the days (another column) keeps the place too.
            mouseClick(named("monthlyChip_isha"))
            waitForRendering(screen)
            tryCompare(shownList(), "contentY", shownList().originY + kept)
            root.height = 2400
        }
    }
}
