import QtQuick
import QtTest
import Orvanta

Item {
    id: root
    width: 900
    height: 1400
    LayoutMirroring.enabled: Localization.rightToLeft
    LayoutMirroring.childrenInherit: true

    // January 2025 (today is Wednesday the 8th): a three-day holiday from
    // Friday the 10th, a joyful and a plain occasion on the 15th, a
    // mournful one on the 20th and one without an id on the 22nd.
    readonly property string feed: JSON.stringify([
        { id: 7, calendar: "gregorian", month: 1, day: 10, holidayDays: 3, description: "Three days off",
          source: "Decree 12", title: { fa: "تعطیلات زمستانی", en: "Winter break" } },
        { id: 8, calendar: "gregorian", month: 1, day: 15, mood: "joy", title: { fa: "جشن", en: "Spring fair" } },
        { id: 11, calendar: "gregorian", month: 1, day: 15, title: { fa: "مناسبت\u200cها ملی" } },
        { id: 9, calendar: "gregorian", month: 1, day: 20, mood: "mourning", title: { fa: "سوگ", en: "Remembrance" } },
        { id: 0, calendar: "gregorian", month: 1, day: 22, title: { fa: "بی\u200cشماره", en: "Unnumbered" } },
    ])

    Component {
        id: screenComponent
        MonthOccasionsScreen { width: 900; height: 1400 }
    }
    SignalSpy { id: closeSpy; signalName: "closePage" }
    SignalSpy { id: rootSpy; signalName: "closeToRoot" }
    SignalSpy { id: messageSpy; signalName: "message" }

    TestCase {
        name: "MonthOccasionsScreen"
        when: windowShown

        property var screen: null

        function named(name, within) {
            const item = findChild(within || screen, name)
            verify(item, name)
            return item
        }
        function row(dayKey) { return findChild(screen, "dayRow_" + dayKey) }
        function listedDays() {
            const page = named("occasionsPage_" + screen.pager.currentIndex)
            const out = []
            for (let i = 0; i < page.model.rowCount(); ++i)
                out.push(page.model.data(page.model.index(i, 0), Qt.UserRole + 1))
            return out
        }
        function make() {
            screen = createTemporaryObject(screenComponent, root)
            verify(screen)
            closeSpy.target = screen
            rootSpy.target = screen
            messageSpy.target = screen.model
            closeSpy.clear(); rootSpy.clear(); messageSpy.clear()
            waitForRendering(screen)
            tryVerify(() => row("2025-01-10") !== null)
            return screen
        }
        function loadFeed() {
            if (occasionsDriver.feedSize() === 5) return
            occasionsDriver.advance(60000)
            tryVerify(() => occasionsDriver.status() !== "loading", 20000)
            occasionsDriver.answer(200, root.feed)
            occasionsDriver.refresh(true)
            tryVerify(() => occasionsDriver.feedSize() === 5, 20000)
        }
        function search(query) {
            mouseClick(named("occasionsSearch"))
            const field = named("occasionsSearchField")
            field.text = query
            return field
        }

        function initTestCase() { loadFeed() }
        function init() {
            Localization.language = "en"
            occasionsDriver.setLanguage("en")
            occasionsDriver.setCalendar("gregorian")
            occasionsDriver.clearSelection()
            occasionsDriver.showMonth(1, 2025)
            occasionsDriver.clearPreferences()
            occasionsDriver.removeEvents()
            tryVerify(() => occasionsDriver.eventCount() === 0)
            occasionsDriver.answer(200, root.feed)
        }

        function test_theSixFilters_data() {
            return [
                { tag: "all", filter: 0, days: 31 },
                { tag: "followed", filter: 1, follow: 9, days: ["2025-01-20"] },
                { tag: "joy", filter: 2, days: ["2025-01-15"] },
                { tag: "mourning", filter: 3, days: ["2025-01-20"] },
                { tag: "holiday", filter: 4, days: ["2025-01-10", "2025-01-11", "2025-01-12"] },
                { tag: "scorpio", filter: 5, none: ["2025-01-10", "2025-01-15", "2025-01-20", "2025-01-22"] },
            ]
        }
        function test_theSixFilters(data) {
            if (data.follow !== undefined) occasionsDriver.setPreference(data.follow, true, -1, 0)
            make()
            mouseClick(named("occasionsFilter_" + data.filter))
            compare(screen.model.filter, data.filter)
            verify(named("occasionsFilter_" + data.filter).selected)
            const days = listedDays()
            if (typeof data.days === "number") compare(days.length, data.days)
            else if (data.days) compare(days, data.days)
            for (const day of (data.none || [])) verify(days.indexOf(day) < 0, day)
            // Tapping the selected chip keeps it.
            mouseClick(named("occasionsFilter_" + data.filter))
            compare(screen.model.filter, data.filter)
        }

        function test_aMonthWithoutMatchesSaysSo() {
            make()
            mouseClick(named("occasionsFilter_3"))
            screen.go(1)
            tryCompare(screen.model, "heading", "Occasions and events in February 2025")
            tryVerify(() => named("occasionsTableEmpty", named("occasionsPage_" + screen.pager.currentIndex)).visible)
        }

        function test_theHeaderFollowsASwipeAndTheMainCalendarStays() {
            make()
            compare(screen.model.heading, "Occasions and events in January 2025")
            const pager = screen.pager
            // Halfway through a drag to the next page the header already follows.
            mousePress(pager, pager.width - 20, 300)
            for (let x = pager.width - 40; x >= pager.width * 0.3; x -= 40) mouseMove(pager, x, 300, 10, Qt.LeftButton)
            tryCompare(screen.model, "heading", "Occasions and events in February 2025")
            mouseRelease(pager, pager.width * 0.3, 300)
            tryCompare(pager, "moving", false)
            compare(screen.model.heading, "Occasions and events in February 2025")
            compare(occasionsDriver.displayedMonth(), "2025-1")
            mouseClick(named("occasionsPrevious"))
            tryCompare(screen.model, "heading", "Occasions and events in January 2025")
            compare(occasionsDriver.displayedMonth(), "2025-1")
        }

        function test_pagingStopsAtTheEnds() {
            make()
            screen.pager.currentIndex = screen.model.pageCount - 1
            tryVerify(() => !screen.model.canGoNext)
            verify(!named("occasionsNext").enabled)
            screen.go(1)
            compare(screen.pager.currentIndex, screen.model.pageCount - 1)
            screen.pager.currentIndex = 0
            tryVerify(() => !screen.model.canGoPrevious)
            verify(!named("occasionsPrevious").enabled)
            // The first month of the Gregorian calendar that every calendar shows.
            tryVerify(() => screen.model.heading.indexOf("622") > 0)
        }

        function test_aDayRowMovesTheMainCalendarAndStays() {
            occasionsDriver.showMonth(3, 2025)
            screen = createTemporaryObject(screenComponent, root)
            closeSpy.target = screen
            closeSpy.clear()
            waitForRendering(screen)
            // The screen opens on the month the calendar shows.
            compare(screen.model.heading, "Occasions and events in March 2025")
            screen.go(-2)
            tryCompare(screen.model, "heading", "Occasions and events in January 2025")
            tryCompare(screen.pager, "contentX", screen.pager.currentIndex * screen.pager.width)
            tryVerify(() => row("2025-01-16") !== null)
            mouseClick(row("2025-01-16"))
            compare(occasionsDriver.selectedDay(), "2025-01-16")
            compare(occasionsDriver.displayedMonth(), "2025-1")
            compare(closeSpy.count, 0)
        }

        function test_theSearchCoversTodaysYearWhileThePagesShowAnother() {
            make()
            screen.pager.currentIndex = screen.pager.currentIndex + 14
            tryCompare(screen.model, "heading", "Occasions and events in March 2026")
            search("  WINTER ")
            verify(!named("occasionsMonthHeader").visible)
            const list = named("occasionResultsList")
            tryCompare(screen.results.model, "count", 1)
            const result = named("occasionResult_0")
            compare(result.dayKey, "2025-01-10")
            compare(result.dateLabel, "Friday, 10 January 2025")
            // The pages stay where they were beneath the results.
            compare(screen.model.heading, "Occasions and events in March 2026")
        }

        function test_aPersianTitleIsFoundWithTheNonJoinerOrASpace_data() {
            return [ { tag: "non-joiner", query: "مناسبت\u200cها" }, { tag: "space", query: "مناسبت ها" },
                     { tag: "arabic kaf and yeh", query: "ملي" } ]
        }
        function test_aPersianTitleIsFoundWithTheNonJoinerOrASpace(data) {
            Localization.language = "fa"
            occasionsDriver.setLanguage("fa")
            make()
            search(data.query)
            tryCompare(screen.results.model, "count", 1)
            compare(named("occasionResult_0").dayKey, "2025-01-15")
        }

        function test_onOneDayOccasionsComeBeforePersonalEvents() {
            occasionsDriver.addEvent("e1", "Visit the fair", "2025-01-15", true)
            tryVerify(() => occasionsDriver.eventCount() === 1)
            make()
            mouseClick(named("occasionsOptions"))
            const item = named("occasionsShowPersonal")
            mouseClick(item)
            verify(screen.model.showPersonal)
            // The menu stays open after a choice.
            wait(100)
            verify(screen.optionsMenu.visible)
            tryVerify(() => row("2025-01-15") !== null)
            const entries = row("2025-01-15").entries
            compare(entries.map((e) => e.kind), ["occasion", "occasion", "personal"])
            compare(entries[2].route, "/reminders/e1?occurrence=2025-01-15")
            keyClick(Qt.Key_Escape)
            tryVerify(() => !screen.optionsMenu.visible)
            verify(!screen.model.searching)
            compare(closeSpy.count, 0)

            search("")
            const kinds = []
            tryVerify(() => screen.results.model.count > 0)
            for (let i = 0; i < screen.results.model.count; ++i) {
                const r = named("occasionResult_" + i)
                if (r.dayKey === "2025-01-15") kinds.push(r.kind)
            }
            compare(kinds, ["occasion", "occasion", "personal"])
        }

        // Closing the search starts the list over from the top, which builds
        // the rows there again while the search lets go of its results: they
        // must still be readable (the address sanitizer build catches a read
        // of freed personal events).
        function test_closingTheSearchWhileScrolledReadsOnlyLiveRows() {
            for (let i = 0; i < 60; ++i)
                occasionsDriver.addEvent("early" + i, "Early event " + i, "2025-01-0" + (1 + i % 5), true)
            tryVerify(() => occasionsDriver.eventCount() === 60)
            make()
            screen.model.showPersonal = true
            search("")
            tryVerify(() => screen.results.model.count > 60)
            const list = named("occasionResultsList")
            waitForRendering(list)
            list.positionViewAtEnd()
            // The last rows are made while the list settles.
            tryVerify(() => findChild(list, "occasionResult_" + (list.count - 1)) !== null)
            waitForRendering(list)
            verify(findChild(list, "occasionResult_0") === null, "the first rows are scrolled away")
            keyClick(Qt.Key_Escape)
            verify(!screen.model.searching)
            compare(screen.results.model.count, 0)
            // Searching again still finds the events.
            search("early event 1")
            tryVerify(() => screen.results.model.count > 0)
            compare(named("occasionResult_0").kind, "personal")
        }

        function test_followingWithNothingFollowedFindsNoOccasion() {
            make()
            search("")
            mouseClick(named("occasionsFilter_1"))
            tryCompare(screen.results.model, "count", 0)
            verify(named("occasionResultsEmpty").visible)
            compare(named("occasionResultsEmpty").text, "No matching entries.")
            // Personal events are not filtered.
            occasionsDriver.addEvent("e2", "Dentist", "2025-02-01", true)
            screen.model.showPersonal = true
            tryCompare(screen.results.model, "count", 1)
            compare(named("occasionResult_0").kind, "personal")
        }

        function test_backClosesTheSearchThenTheScreen_data() {
            return [ { tag: "escape", key: Qt.Key_Escape }, { tag: "back key", key: Qt.Key_Back },
                     { tag: "mouse back button", mouse: true } ]
        }
        function test_backClosesTheSearchThenTheScreen(data) {
            make()
            search("Winter")
            const back = () => {
                if (data.mouse) mouseClick(named("occasionsPager").parent, 50, 50, Qt.BackButton)
                else keyClick(data.key)
            }
            back()
            verify(!screen.model.searching)
            compare(screen.model.query, "")
            compare(closeSpy.count, 0)
            back()
            compare(closeSpy.count, 1)
        }

        function test_twoQuickRefreshesGiveOneRequestAndOneSnackBar() {
            make()
            occasionsDriver.advance(60000)
            tryVerify(() => occasionsDriver.status() !== "loading", 20000)
            const before = occasionsDriver.requests()
            mouseClick(named("occasionsRefresh"))
            screen.model.refresh()
            verify(screen.model.busy)
            tryVerify(() => !screen.model.busy, 20000)
            compare(occasionsDriver.requests(), before + 1)
            compare(screen.model.refreshesStarted(), 1)
            compare(messageSpy.count, 1)
            compare(messageSpy.signalArguments[0][0], "Occasions are up to date.")
            verify(screen.snack.visible)
        }

        function test_withoutABackendARefreshSaysTheOccasionsComeWithTheProgram_data() {
            return [ { tag: "en", text: "Occasions come with the program." },
                     { tag: "fa", text: "مناسبت\u200cها همراه برنامه ارائه می\u200cشوند." },
                     { tag: "ar", text: "تأتي المناسبات مع البرنامج." } ]
        }
        function test_withoutABackendARefreshSaysTheOccasionsComeWithTheProgram(data) {
            Localization.language = data.tag
            occasionsDriver.setLanguage(data.tag)
            occasionsDriver.setBackend(false)
            try {
                make()
                tryVerify(() => occasionsDriver.status() !== "loading", 20000)
                const before = occasionsDriver.requests()
                mouseClick(named("occasionsRefresh"))
                tryVerify(() => messageSpy.count === 1, 20000)
                compare(messageSpy.signalArguments[0][0], data.text)
                compare(occasionsDriver.requests(), before)
                compare(occasionsDriver.feedSize(), 5)
            } finally {
                occasionsDriver.setBackend(true)
            }
        }

        function test_aFailedRefreshKeepsTheFeedAndSaysSo() {
            make()
            occasionsDriver.advance(60000)
            tryVerify(() => occasionsDriver.status() !== "loading", 20000)
            occasionsDriver.answer(500)
            mouseClick(named("occasionsRefresh"))
            tryVerify(() => messageSpy.count === 1, 20000)
            compare(messageSpy.signalArguments[0][0], "Couldn't update occasions; showing the saved copy.")
            compare(occasionsDriver.feedSize(), 5)
        }

        function test_tableRows() {
            occasionsDriver.addEvent("off", "Disabled event", "2025-01-16", false)
            tryVerify(() => occasionsDriver.eventCount() === 1)
            make()
            screen.model.showPersonal = true
            // A three-day holiday: the badge, then two continuing days.
            const first = row("2025-01-10").entries
            compare(first.length, 1)
            compare(first[0].badge, "3-day holiday")
            compare(first[0].icon, "flag")
            compare(row("2025-01-11").entries[0].title, "Winter break holiday continues (day 2 of 3)")
            compare(row("2025-01-12").entries[0].title, "Winter break holiday continues (day 3 of 3)")
            compare(row("2025-01-12").entries[0].icon, "outlined_flag")
            for (const day of ["2025-01-10", "2025-01-11", "2025-01-12"]) verify(row(day).holiday, day)
            verify(!row("2025-01-13").holiday)
            // Fridays are red, also without occasions.
            const friday = row("2025-01-03")
            verify(friday.holiday)
            compare(named("dayRowNumber", friday).color, Qt.color("#D32F2F"))
            verify(friday.accessibleLabel.indexOf("Official holiday") >= 0)
            // A toned row has its ribbon and gradient; a plain day neither.
            verify(named("dayRowRibbon", row("2025-01-15")).visible)
            verify(named("dayRowWash", row("2025-01-15")).visible)
            verify(!named("dayRowRibbon", row("2025-01-14")).visible)
            verify(!named("dayRowWash", row("2025-01-14")).visible)
            verify(named("dayRowWash", row("2025-01-08")).visible)  // today
            // A disabled event is never listed.
            compare(row("2025-01-16").entries.length, 0)
        }
    }
}
