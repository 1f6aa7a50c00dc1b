import QtQuick
import QtTest
import Orvanta

Item {
    id: root
    width: 1100
    height: 1600
    LayoutMirroring.enabled: Localization.rightToLeft
    LayoutMirroring.childrenInherit: true

    Component {
        id: screenComponent
        DashboardScreen { height: 1600 }
    }

    TestCase {
        name: "DashboardScreen"
        when: windowShown

        property var screen: null

        function make(width) {
            screen = createTemporaryObject(screenComponent, root, { width: width })
            verify(screen)
            waitForRendering(screen)
            return screen
        }
        function named(name, within) {
            const item = findChild(within || screen, name)
            verify(item, name)
            return item
        }

        function init() {
            Theme.dark = false
            Localization.language = "en"
            homeDriver.setLanguage("en")
            homeDriver.clearSelection()
            homeDriver.showMonth(1, 2025)
            homeDriver.answer(500)
            homeDriver.failSharing(false)
            homeDriver.seedRota("")
            homeDriver.seedEvents("")
            homeDriver.setPlaybackStatus({})
            homeDriver.setMeetingUntil(0)
            homeDriver.showFirstFrame()
        }

        SignalSpy { id: routes; signalName: "openRoute" }

        function event(id, title, frequency, day, extra) {
            const e = { id: id, title: title,
                        rule: { frequency: frequency, start: { calendar: "gregorian", year: 2025, month: 1, day: day } },
                        createdAt: "2025-01-01T00:00:00.000Z", updatedAt: "2025-01-01T00:00:00.000Z" }
            for (const key in extra || {}) e[key] = extra[key]
            return e
        }
        // Tuesdays from the 7th at 18:30, a single event on the 14th, and
        // one today (the 8th) for the whole day.
        function seedThreeEvents() {
            homeDriver.seedEvents(JSON.stringify([
                event("gym", "Gym", "weekly", 7, { time: "18:30", colorIndex: 1 }),
                event("dentist", "Dentist", "once", 14),
                event("call", "Call", "once", 8, { colorIndex: 3 }),
            ]))
        }

        function luminance(c) {
            const channel = (v) => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
            return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b)
        }
        function contrast(a, b) {
            const la = luminance(a), lb = luminance(b)
            return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
        }

        function test_cardsStandSideBySideFrom1024_data() {
            return [
                { tag: "1024", width: 1024, wide: true },
                { tag: "1023", width: 1023, wide: false },
                { tag: "599", width: 599, wide: false },
            ]
        }
        function test_cardsStandSideBySideFrom1024(data) {
            make(data.width)
            const month = named("homeMonthCard")
            const today = named("homeTodayCard")
            tryVerify(() => month.width > 0 && today.width > 0)
            if (data.wide) {
                compare(month.y, today.y)
                fuzzyCompare(month.width / today.width, 1.5, 0.01)
                fuzzyCompare(month.width + today.width + 16, 1024 - 64, 1)
            } else {
                verify(today.y > month.y + month.height - 1)
                compare(month.width, today.width)
                compare(month.width, Math.min(data.width - (data.width >= 600 ? 48 : 32), 840))
            }
        }

        function test_edgeStripOpensTheDrawerPastThirtySixPixels_data() {
            return [
                { tag: "37 ltr", language: "en", distance: 37, opens: true },
                { tag: "36 ltr", language: "en", distance: 36, opens: false },
                { tag: "37 rtl", language: "fa", distance: 37, opens: true },
                { tag: "36 rtl", language: "fa", distance: 36, opens: false },
                { tag: "37 the wrong way rtl", language: "fa", distance: -37, opens: false },
            ]
        }
        function test_edgeStripOpensTheDrawerPastThirtySixPixels(data) {
            Localization.language = data.language
            make(800)
            const strip = named("calendarMenuEdge")
            const rtl = data.language === "fa"
            compare(strip.width, 28)
            compare(strip.mapToItem(screen, 0, 0).x, rtl ? 800 - 28 : 0)
            // Inwards is rightwards in English and leftwards in Persian.
            const step = (rtl ? -data.distance : data.distance) / 4
            const x0 = 14
            mousePress(strip, x0, 300)
            for (let i = 1; i <= 4; ++i) mouseMove(strip, x0 + step * i, 300, 10, Qt.LeftButton)
            mouseRelease(strip, x0 + step * 4, 300)
            if (data.opens) {
                tryVerify(() => screen.drawer.opened)
                screen.drawer.close()
                tryVerify(() => !screen.drawer.visible)
            } else {
                wait(50)
                verify(!screen.drawer.visible)
            }
        }

        // Previous points left and next right in every language: outward in
        // English, where previous stands on the left, and inward in Persian.
        function test_monthChevronsPointLeftForPreviousAndRightForNext_data() {
            return [{ tag: "en", language: "en" }, { tag: "fa", language: "fa" }]
        }
        function test_monthChevronsPointLeftForPreviousAndRightForNext(data) {
            Localization.language = data.language
            make(800)
            // +1 when the drawn chevron points right, -1 when it points left.
            const pointing = button => (button.contentItem.name === "chevron_right" ? 1 : -1)
                                       * button.contentItem.transform[0].xScale
            const previous = named("monthPrevious")
            const next = named("monthNext")
            const previousFirst = previous.mapToItem(screen, 0, 0).x < next.mapToItem(screen, 0, 0).x
            compare(previousFirst, data.language === "en")
            compare(pointing(previous), -1)
            compare(pointing(next), 1)
        }

        function test_pullingDownForcesOneRefresh() {
            make(800)
            // A refresh an earlier test left waiting ends at its deadline;
            // this one then starts from a settled state.
            homeDriver.advance(60000)
            tryVerify(() => homeDriver.status() !== "loading", 20000)
            homeDriver.answer(200, "[]")
            homeDriver.refresh(false)
            tryVerify(() => homeDriver.status() === "updated", 20000)
            // A refresh without force now asks nothing: the feed is recent.
            const before = homeDriver.requests()
            homeDriver.refresh(false)
            wait(50)
            compare(homeDriver.requests(), before)

            const tab = named("calendarTab")
            mousePress(tab, 400, 200)
            for (let y = 220; y <= 420; y += 20) mouseMove(tab, 400, y, 10, Qt.LeftButton)
            mouseRelease(tab, 400, 420)
            tryVerify(() => homeDriver.requests() === before + 1, 20000)
            tryVerify(() => !screen.home.refreshing, 20000)
            wait(100)
            compare(homeDriver.requests(), before + 1)
        }

        function test_aSwipeWritesTheMonthOnceAndAButtonNothingBack() {
            make(800)
            const pager = named("monthPager")
            tryCompare(pager, "moving", false)
            homeDriver.resetCounts()
            mouseDrag(pager, pager.width - 40, pager.height / 2, -(pager.width - 80), 0)
            tryCompare(pager, "moving", false)
            tryVerify(() => homeDriver.displayedMonth() === "2025-2")
            compare(screen.tabs.currentIndex, 0)
            wait(400)
            compare(homeDriver.displayedMonthWrites(), 1)

            homeDriver.resetCounts()
            mouseClick(named("monthNext"))
            compare(homeDriver.displayedMonth(), "2025-3")
            tryVerify(() => pager.currentIndex === named("homeMonthCard").model.currentIndex)
            wait(450)
            compare(homeDriver.displayedMonthWrites(), 1)
            verify(findChild(screen, "day_2025-03-15"))

            // Five years away: a jump, no animation, and no write back.
            homeDriver.resetCounts()
            homeDriver.showMonth(3, 2030)
            verify(!pager.moving)
            verify(findChild(screen, "day_2030-03-15"))
            wait(100)
            compare(homeDriver.displayedMonthWrites(), 1)
        }

        function test_theMonthDialogAndTheYearWheelOpenOnTheShownMonth() {
            make(800)
            const card = named("homeMonthCard")
            mouseClick(named("month-January"))
            const dialog = named("monthDialog", card)
            tryVerify(() => dialog.opened)
            verify(named("monthChoice_1", dialog.contentItem).shown)
            verify(!named("monthChoice_3", dialog.contentItem).shown)
            compare(named("monthChoice_12", dialog.contentItem).text, "December")
            mouseClick(named("monthChoice_3", dialog.contentItem))
            tryVerify(() => !dialog.visible)
            compare(homeDriver.displayedMonth(), "2025-3")

            mouseClick(named("monthYear"))
            const wheel = named("yearWheel", card)
            tryVerify(() => wheel.opened)
            compare(named("wheelSheetPicker", wheel.contentItem).currentValue, 2025)
            wheel.close()
            tryVerify(() => !wheel.visible)
        }

        // Until the first frame is on screen only the shown page holds its
        // days, and the drawer and the dialogs are not made; asked for, a
        // dialog is made at once and opens on the shown month.
        function test_whatStartUpDoesNotShowIsMadeAfterTheFirstFrameOrWhenAskedFor() {
            homeDriver.holdFirstFrame()
            make(800)
            const card = named("homeMonthCard")
            verify(!screen.home.firstFrameShown)
            compare(screen.drawer, null)
            verify(!findChild(card, "monthDialog"))
            verify(!findChild(card, "monthDayMenu"))
            verify(findChild(screen, "day_2025-01-15"))
            verify(!findChild(screen, "day_2025-02-15"))

            mouseClick(named("month-January"))
            const dialog = named("monthDialog", card)
            tryVerify(() => dialog.opened)
            verify(named("monthChoice_1", dialog.contentItem).shown)
            dialog.close()
            tryVerify(() => !dialog.visible)

            homeDriver.showFirstFrame()
            tryVerify(() => screen.home.firstFrameShown)
            tryVerify(() => findChild(screen, "day_2025-02-15") !== null)
            verify(screen.drawer !== null)
            mouseClick(named("menuButton"))
            tryVerify(() => screen.drawer.opened)
            screen.drawer.close()
            tryVerify(() => !screen.drawer.visible)
        }

        // Each entry of the open drawer does its own thing and nothing else:
        // no day under it is selected and no tile under it opens its page,
        // wherever the drawer lies over the cards.
        function test_everyDrawerEntryOpensOnlyItsOwnPage_data() {
            // The drawer over the month card in English, over the prayer card
            // and the today card in Persian.
            return [{ tag: "en 599", language: "en", width: 599 }, { tag: "fa 1024", language: "fa", width: 1024 }]
        }
        function test_everyDrawerEntryOpensOnlyItsOwnPage(data) {
            Localization.language = data.language
            homeDriver.setLanguage(data.language)
            make(data.width)
            routes.target = screen
            const router = AppShell.router
            router.popToRoot()
            const baseDepth = router.depth
            const entries = [
                { key: "settings", page: "/settings" }, { key: "city", page: "/city" },
                { key: "qibla", page: "/qibla" }, { key: "occasions", screen: "MonthOccasionsScreen" },
                { key: "backup", page: "/backup" }, { key: "inbox", page: "/inbox" },
                { key: "otherApps", url: true }, { key: "contact", dialog: "contactDialog" },
                { key: "iranMap", page: "/iran-map" },
            ]
            for (const entry of entries) {
                routes.clear()
                homeDriver.clearOpenedUrls()
                screen.openDrawer()
                tryVerify(() => screen.drawer.opened, 3000, entry.key)
                const row = findChild(screen.drawer.contentItem, "drawerEntry_" + entry.key)
                verify(row, entry.key)
                mouseClick(row)
                tryVerify(() => !screen.drawer.visible, 3000, entry.key)
                wait(50)
                compare(routes.count, 0, entry.key + ": a card under the drawer opened a page")
                compare(homeDriver.selectedDay(), "", entry.key + ": a day under the drawer was selected")
                if (entry.page) {
                    compare(router.depth, baseDepth + 1, entry.key)
                    compare(router.currentLocation, entry.page, entry.key)
                } else if (entry.screen) {
                    compare(router.depth, baseDepth + 1, entry.key)
                    compare(router.pages[router.pages.length - 1].page, entry.screen, entry.key)
                } else {
                    compare(router.depth, baseDepth, entry.key)
                }
                if (entry.url) compare(homeDriver.openedUrls().length, 1, entry.key)
                if (entry.dialog) {
                    const dialog = findChild(screen, entry.dialog)
                    verify(dialog, entry.key)
                    tryVerify(() => dialog.opened, 3000, entry.key)
                    dialog.close()
                    tryVerify(() => !dialog.visible, 3000, entry.key)
                }
                router.popToRoot()
            }
        }

        // While the drawer slides away it still covers the cards: taps on its
        // area (an entry again, or the empty part below the entries) reach
        // nothing under it, and the entry does not run a second time.
        function test_tapsOnTheClosingDrawerReachNothingBelow_data() {
            return [{ tag: "en 599", language: "en", width: 599 }, { tag: "fa 1024", language: "fa", width: 1024 }]
        }
        function test_tapsOnTheClosingDrawerReachNothingBelow(data) {
            Localization.language = data.language
            homeDriver.setLanguage(data.language)
            make(data.width)
            routes.target = screen
            routes.clear()
            homeDriver.clearOpenedUrls()
            const router = AppShell.router
            router.popToRoot()
            const baseDepth = router.depth
            screen.openDrawer()
            tryVerify(() => screen.drawer.opened)
            const drawer = screen.drawer
            const row = findChild(drawer.contentItem, "drawerEntry_otherApps")
            verify(row)
            mouseClick(row)
            verify(drawer.visible && !drawer.opened, "the drawer is sliding away")
            mouseClick(row)
            // On the row again, and in the drawer's empty lower part over the cards.
            const below = drawer.contentItem.mapToItem(screen, drawer.contentItem.width / 2,
                                                       drawer.contentItem.height - 40)
            mouseClick(screen, below.x, below.y)
            verify(drawer.visible, "still sliding")
            tryVerify(() => !drawer.visible)
            wait(50)
            compare(routes.count, 0, "a card under the drawer opened a page")
            compare(homeDriver.selectedDay(), "", "a day under the drawer was selected")
            compare(router.depth, baseDepth)
            compare(homeDriver.openedUrls().length, 1)
        }

        function test_thePagerShowsTheDisplayedMonthInEveryDirectionAndWidth_data() {
            return [ { tag: "en", language: "en" }, { tag: "fa", language: "fa" } ]
        }
        function test_thePagerShowsTheDisplayedMonthInEveryDirectionAndWidth(data) {
            Localization.language = data.language
            make(1024)
            tryVerify(() => findChild(screen, "day_2025-01-15") !== null)
            screen.width = 700
            waitForRendering(screen)
            tryVerify(() => findChild(screen, "day_2025-01-15") !== null)
            // The reading direction flips (as when the stored language is
            // read at start-up): the view stays on the shown month.
            const pager = named("monthPager")
            const shown = named("homeMonthCard").model.currentIndex
            for (const language of [data.language === "fa" ? "en" : "fa", data.language]) {
                screen.width = 200
                Localization.language = language
                waitForRendering(screen)
                screen.width = 700
                waitForRendering(screen)
                tryVerify(() => pager.indexAt(pager.contentX + pager.width / 2, 10) === shown)
                compare(pager.currentIndex, shown)
            }
            mouseClick(named("monthNext"))
            tryVerify(() => findChild(screen, "day_2025-02-15") !== null)
        }

        function test_cellsShowTodayAndTheSelectedDay() {
            make(800)
            const today = named("day_2025-01-08")
            compare(named("dayFace", today).color, Theme.colors.primary)
            compare(named("dayNumber", today).color, Theme.colors.onPrimary)
            compare(named("dayFace", today).border.width, 0)
            verify(today.isSelected)

            const friday = named("day_2025-01-10")
            mouseClick(friday)
            compare(homeDriver.selectedDay(), "2025-01-10")
            tryVerify(() => named("day_2025-01-10").isSelected)
            const selected = named("day_2025-01-10")
            tryCompare(named("dayFace", selected), "color", Theme.colors.primaryContainer)
            compare(named("dayFace", selected).border.width, 1.5)
            // The holiday red, lifted where the container is too dark for it.
            const number = named("dayNumber", selected).color
            verify(contrast(number, named("dayFace", selected).color) >= 4.5)
            verify(number.r > number.g && number.r > number.b, number)
            compare(named("dayFace", named("day_2025-01-08")).color, Theme.colors.primary)
            verify(!named("day_2025-01-08").isSelected)

            // The today card follows the selected day.
            const card = named("homeTodayCard")
            compare(named("todayDayLabel", card).text, "2 days from today")
            compare(card.model.lines.length, 1)
            compare(card.model.lines[0].title, "Friday")
            compare(card.model.lines[0].holidayTag, "Holiday")
            verify(!named("todayNoOccasions", card).visible)
        }

        function test_theRotaMarksDayCellsAndTheTodayCardWhileItIsOn() {
            // Day, evening, night, rest, rest from 1 January 2025; today is the 8th.
            homeDriver.seedRota('{"enabled":true,"startDateIso":"2025-01-01","presetId":"d1e1n1r2"}')
            make(800)
            const first = named("day_2025-01-01")
            compare(named("dayShift", first).text, "D")
            verify(Qt.colorEqual(named("dayShift", first).color, Theme.colors.primary))
            compare(named("dayShift", named("day_2025-01-03")).text, "N")
            verify(Qt.colorEqual(named("dayShift", named("day_2025-01-03")).color, Theme.colors.secondary))
            // Today's letter is on the primary fill.
            const today = named("day_2025-01-08")
            compare(named("dayShift", today).text, "N")
            verify(Qt.colorEqual(named("dayShift", today).color, Theme.colors.onPrimary))
            verify(today.accessibleLabel.endsWith("Night shift"))
            const chip = named("todayWorkShift", named("homeTodayCard"))
            verify(chip.visible)
            compare(chip.label, "Night shift")

            homeDriver.seedRota('{"enabled":false,"startDateIso":"2025-01-01","presetId":"d1e1n1r2"}')
            tryVerify(() => !named("dayShift", named("day_2025-01-01")).visible)
            verify(!named("todayWorkShift", named("homeTodayCard")).visible)
        }

        // On a Friday the red "Friday" line and "Holiday" tag, "Event for this
        // day" and the softer texts all keep 4.5:1 on the card, in both themes.
        function test_theTodayCardsTextsAreReadable_data() {
            return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
        }
        function test_theTodayCardsTextsAreReadable(data) {
            Theme.dark = data.dark
            make(800)
            mouseClick(named("day_2025-01-10"))
            const card = named("homeTodayCard")
            const tag = named("todayHolidayTag", card)
            tryVerify(() => tag.visible)
            const tagText = named("todayHolidayTagText", card)
            const friday = named("todayLineText", card)
            compare(friday.text, "Friday")
            const eventLabel = named("todayEventForDayLabel", card)
            // Each text against what it is drawn on; polled, as the theme
            // moves to its new colours over a moment.
            const pairs = () => [[tagText.color, tag.color], [tagText.color, card.face], [friday.color, card.face],
                                 [eventLabel.color, card.face], [card.ink, card.face], [card.inkSoft, card.face],
                                 [card.inkFaint, card.face]]
            tryVerify(() => Qt.colorEqual(card.face, Qt.tint(Theme.scaffoldBackground,
                Qt.rgba(Theme.colors.primaryContainer.r, Theme.colors.primaryContainer.g,
                        Theme.colors.primaryContainer.b, 0.8)))
                && pairs().every(([ink, behind]) => contrast(ink, behind) >= 4.5), 3000,
                JSON.stringify(pairs().map(([ink, behind]) => contrast(ink, behind))))
            Theme.dark = false
        }

        function test_theRotaLetterStandsBeforeTheNumberInTheReadingDirection_data() {
            return [{ tag: "en", language: "en" }, { tag: "fa", language: "fa" }]
        }
        function test_theRotaLetterStandsBeforeTheNumberInTheReadingDirection(data) {
            Localization.language = data.language
            homeDriver.setLanguage(data.language)
            homeDriver.seedRota('{"enabled":true,"startDateIso":"2025-01-01","presetId":"d1e1n1r2"}')
            make(800)
            const cell = named("day_2025-01-01")
            const letter = named("dayShift", cell)
            const number = named("dayNumber", cell)
            const letterX = letter.mapToItem(cell, 0, 0).x
            const numberX = number.mapToItem(cell, 0, 0).x
            if (data.language === "en") {
                verify(letterX + letter.width <= numberX + 0.5, letterX + " " + numberX)
            } else {
                verify(numberX + number.width <= letterX + 0.5, letterX + " " + numberX)
                fuzzyCompare(letterX + letter.width, cell.width - 2, 0.5)
            }
        }

        // Time runs in the reading direction: the time since the previous
        // prayer at the start, the time until the next at the end, and the
        // bar filling from the start.
        function test_thePrayerIntervalRunsInTheReadingDirection_data() {
            return [{ tag: "en", language: "en" }, { tag: "fa", language: "fa" }]
        }
        function test_thePrayerIntervalRunsInTheReadingDirection(data) {
            Localization.language = data.language
            homeDriver.setLanguage(data.language)
            make(800)
            const card = named("homePrayerCard")
            const since = named("prayerSince", card)
            const until = named("prayerUntil", card)
            const bar = named("prayerBar", card)
            const fill = named("prayerBarFill", card)
            tryVerify(() => since.visible && fill.width > 0)
            const sinceX = since.mapToItem(card, 0, 0).x
            const untilX = until.mapToItem(card, 0, 0).x
            const fillX = fill.mapToItem(bar, 0, 0).x
            if (data.language === "en") {
                // "… since Sunrise" at the left, "… until Dhuhr" against the right edge.
                verify(sinceX + since.width <= untilX + until.width - until.contentWidth, sinceX + " " + untilX)
                compare(fillX, 0)
            } else {
                verify(untilX + until.contentWidth <= sinceX, sinceX + " " + untilX)
                fuzzyCompare(fillX + fill.width, bar.width, 0.5)
            }
        }

        function test_thePrayerCardRedrawsEveryThirtySeconds() {
            make(800)
            const card = named("homePrayerCard")
            verify(card.model.untilText.indexOf(" until Dhuhr") > 0, card.model.untilText)
            verify(card.model.sinceText.indexOf(" since Sunrise") > 0, card.model.sinceText)
            const before = card.model.redraws
            homeDriver.advance(29000)
            compare(card.model.redraws, before)
            homeDriver.advance(1000)
            compare(card.model.redraws, before + 1)
            const dhuhr = named("prayerTile_dhuhr", card)
            verify(dhuhr.next)
            compare(dhuhr.color, card.model.infoColor)
            verify(!named("prayerTile_fajr", card).next)
        }

        function test_sharingTheDayAndItsFailure() {
            make(800)
            const before = homeDriver.sharedTexts().length
            mouseClick(named("todayShare"))
            compare(homeDriver.sharedTexts().length, before + 1)
            verify(homeDriver.sharedTexts()[before].startsWith("📆 Wednesday | "))
            homeDriver.failSharing(true)
            mouseClick(named("todayShare"))
            const snack = named("snackBar")
            tryVerify(() => snack.visible)
            compare(snack.text, "Sharing failed. Please try again.")
        }
    
        function test_aDayWithTwoEventsOffersThemInItsMenu() {
            seedThreeEvents()
            make(800)
            routes.target = screen
            routes.clear()
            const day = named("day_2025-01-14")
            tryCompare(day, "eventDot", true)
            compare(day.events.length, 2)
            verify(day.accessibleLabel.endsWith("Personal events"))
            const dot = named("calendar_event_dot", day)
            verify(dot.visible)
            compare(dot.border.width, 1.2)
            verify(Qt.colorEqual(dot.border.color, Theme.colors.tertiary))
            // On today's cell the outline is on-primary; a day without events has none.
            verify(Qt.colorEqual(named("calendar_event_dot", named("day_2025-01-08")).border.color, Theme.colors.onPrimary))
            verify(!named("calendar_event_dot", named("day_2025-01-09")).visible)
            verify(!named("day_2025-01-09").accessibleLabel.endsWith("Personal events"))

            const card = named("homeMonthCard")
            card.openDayMenu("2025-01-14", day, day.events)
            const menu = named("monthDayMenu", card)
            tryVerify(() => menu.opened)
            compare(homeDriver.selectedDay(), "2025-01-14")
            compare(menu.count, 3)
            compare(menu.itemAt(0).text, "Add an event and reminders for this day")
            compare(menu.itemAt(1).text, "Gym")
            compare(menu.itemAt(2).text, "Dentist")
            // Every item is 48 high, one under the other.
            tryVerify(() => menu.itemAt(2).y === 96)
            mouseClick(menu.itemAt(2))
            tryVerify(() => !menu.visible)
            compare(routes.count, 1)
            compare(routes.signalArguments[0][0], "/reminders/dentist?occurrence=2025-01-14")

            // A day with one event: two items; "new" opens a new event on it.
            const single = named("day_2025-01-28")
            card.openDayMenu("2025-01-28", single, single.events)
            tryVerify(() => menu.opened)
            compare(menu.count, 2)
            tryVerify(() => menu.itemAt(1).y === 48)
            mouseClick(menu.itemAt(0))
            tryVerify(() => !menu.visible)
            compare(routes.signalArguments[1][0], "/reminders/new?date=2025-01-28")
        }

        function test_theTodayCardListsTheShownDaysEvents() {
            seedThreeEvents()
            make(800)
            routes.target = screen
            routes.clear()
            const card = named("homeTodayCard")
            tryCompare(card.model.events, "length", 1)
            verify(named("todayEventsHeading", card).visible)
            const row = named("todayEvent_0", card)
            compare(named("todayEventTime", row).text, "All day")
            verify(Qt.colorEqual(named("todayEventIcon", row).color, "#E53935"))
            mouseClick(row)
            compare(routes.signalArguments[0][0], "/reminders/call?occurrence=2025-01-08")

            mouseClick(named("day_2025-01-09"))
            tryCompare(card.model.events, "length", 0)
            verify(!named("todayEventsHeading", card).visible)
            mouseClick(named("todayEventForDay", card))
            compare(routes.signalArguments[1][0], "/reminders/new?date=2025-01-09")
        }

        function test_thePermissionsBannerShowsOnlyMissingChecks() {
            make(800)
            const banner = named("homePermissionsBanner")
            verify(!banner.visible)
            homeDriver.setPlaybackStatus({ notifications: false, exact: true, battery: false })
            tryVerify(() => banner.visible)
            compare(named("homePermissionsLine", banner).text, "Notification permission and 1 more")
            homeDriver.setPlaybackStatus({ notifications: true, exact: true, battery: true })
            tryVerify(() => !banner.visible)
        }

        function test_theQuietButtonNamesTheEndOfTheMeetingMode() {
            make(800)
            compare(screen.home.quietTooltip, "Mute temporarily")
            // 14:30 in Tehran on the test's day.
            homeDriver.setMeetingUntil(Date.UTC(2025, 0, 8, 11, 0))
            tryCompare(screen.home, "quietTooltip", "Muted until 14:30")
            compare(screen.home.quietIcon, "notifications_paused")
            compare(screen.home.quietColorKind, 2)
        }
    
        function test_tappingAnOccasionOpensItsDetails() {
            make(800)
            homeDriver.advance(60000)
            tryVerify(() => homeDriver.status() !== "loading", 20000)
            homeDriver.answer(200, '[{"id": 5, "calendar": "gregorian", "month": 1, "day": 8, "title": {"fa": "روز درخت", "en": "Tree day"}}]')
            homeDriver.refresh(true)
            tryVerify(() => homeDriver.status() === "updated", 20000)
            const card = named("homeTodayCard")
            tryCompare(card.model.lines, "length", 1)
            // The occasion's line is laid out (given its width) a frame
            // after it is made; a tap before that finds nothing.
            tryVerify(() => {
                const line = findChild(card, "todayLine_0")
                return line !== null && line.modelData.occasionId >= 0 && line.width > 0
            })
            mouseClick(findChild(card, "todayLine_0"))
            tryVerify(() => card.detailsSheet !== null && card.detailsSheet.opened)
            compare(card.detailsSheet.details.title, "Tree day")
            compare(card.detailsSheet.details.dayKey, "2025-01-08")
            card.detailsSheet.close()
            tryVerify(() => !card.detailsSheet.visible)

            homeDriver.answer(200, "[]")
            homeDriver.refresh(true)
            tryCompare(card.model.lines, "length", 0, 20000)
        }
    }
}
