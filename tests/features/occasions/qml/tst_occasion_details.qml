import QtQuick
import QtTest
import Orvanta

Item {
    id: root
    width: 900
    height: 1400
    LayoutMirroring.enabled: Localization.rightToLeft
    LayoutMirroring.childrenInherit: true

    readonly property string feed: JSON.stringify([
        { id: 9, calendar: "gregorian", month: 1, day: 20, mood: "mourning", sortOrder: 3,
          description: "A day to remember", source: "  ", title: { fa: "سوگ", en: "Remembrance" } },
        { id: 12, calendar: "hijri", month: 7, day: 13, source: "Office", title: { fa: "ولادت", en: "Birth" } },
        { id: 0, calendar: "gregorian", month: 1, day: 22, description: "Plain", title: { fa: "بی\u200cشماره", en: "Unnumbered" } },
    ])

    Component {
        id: screenComponent
        MonthOccasionsScreen { width: 900; height: 1400 }
    }
    Component {
        id: titleComponent
        OccasionTitleView { width: 600; text: "Birth"; hasFill: true; fill: "#1b5e20"; moodIcon: "local_florist" }
    }
    Component {
        id: deviceComponent
        DeviceCalendarButton {}
    }
    SignalSpy { id: rootSpy; signalName: "closeToRoot" }
    SignalSpy { id: deviceMessages; signalName: "message" }

    TestCase {
        name: "OccasionDetails"
        when: windowShown

        property var screen: null

        function named(name, within) {
            const item = findChild(within || screen, name)
            verify(item, name)
            return item
        }
        function row(dayKey) { return findChild(screen, "dayRow_" + dayKey) }
        function loadFeed() {
            occasionsDriver.advance(60000)
            tryVerify(() => occasionsDriver.status() !== "loading", 20000)
            occasionsDriver.answer(200, root.feed)
            occasionsDriver.refresh(true)
            tryVerify(() => occasionsDriver.feedSize() === 3, 20000)
        }
        // Taps the day's first occasion (its row scrolled into view).
        function tapOccasion(dayKey) {
            // Rows are made as they come into view: bring the day's into it.
            tryVerify(() => screen.pager.currentItem && screen.pager.currentItem.list.count > 0)
            const list = screen.pager.currentItem.list
            list.positionViewAtIndex(Number(dayKey.slice(8)) - 1, ListView.Center)
            tryVerify(() => row(dayKey) !== null)
            waitForRendering(list)
            mouseClick(named("dayEntry_0", row(dayKey)))
            tryVerify(() => screen.sheet.opened)
        }
        function openSheet(dayKey) {
            screen = createTemporaryObject(screenComponent, root)
            rootSpy.target = screen
            rootSpy.clear()
            waitForRendering(screen)
            tapOccasion(dayKey)
            return screen.sheet
        }

        function initTestCase() { loadFeed() }
        function init() {
            Localization.language = "en"
            occasionsDriver.setLanguage("en")
            occasionsDriver.setCalendar("gregorian")
            occasionsDriver.clearSelection()
            occasionsDriver.showMonth(1, 2025)
            occasionsDriver.clearPreferences()
            occasionsDriver.failSharing(false)
            occasionsDriver.cancelSharing(false)
        }

        function test_aFilledTitleHugsItsTextAtTheStartSide_data() {
            return [{ tag: "left to right", mirrored: false }, { tag: "right to left", mirrored: true }]
        }
        function test_aFilledTitleHugsItsTextAtTheStartSide(data) {
            const title = createTemporaryObject(titleComponent, root)
            title.LayoutMirroring.enabled = data.mirrored
            title.LayoutMirroring.childrenInherit = true
            waitForRendering(title)
            const box = named("occasionTitleBox", title)
            verify(box.width < 200, "as wide as its text: " + box.width)
            compare(box.x, data.mirrored ? title.width - box.width : 0)
            const icon = named("occasionMoodIcon", title)
            const iconX = icon.mapToItem(box, 0, 0).x
            verify(data.mirrored ? iconX > box.width / 2 : iconX < box.width / 2, "the icon leads: " + iconX)
        }

        function test_anOccasionWithoutIdHasNoFollowRows() {
            const sheet = openSheet("2025-01-22")
            compare(sheet.details.title, "Unnumbered")
            verify(named("detailsDescription", sheet.contentItem).visible)
            verify(named("detailsShowDay", sheet.contentItem).visible)
            verify(named("calendarShareFile", sheet.contentItem).visible)
            for (const name of ["detailsDivider", "detailsFollowRow", "detailsAlertRow", "detailsReminderButton"])
                verify(!named(name, sheet.contentItem).visible, name)
        }

        function test_theDateLineTakesTheOccasionsCalendarAndASourceThatIsNotBlank() {
            let sheet = openSheet("2025-01-20")
            // A blank source gives one line.
            compare(sheet.details.dateLine, "20 January 2025")
            sheet.close()
            tryVerify(() => !sheet.visible)
            // 13 Rajab 1446 is 14 January 2025.
            tapOccasion("2025-01-14")
            compare(sheet.details.dateLine, "13 Rajab 1446\nOffice".replace("1446", "١٤٤٦").replace("13", "١٣"))
        }

        function test_followAndAlertWriteThePreferences() {
            const sheet = openSheet("2025-01-20")
            const follow = named("detailsFollowSwitch", sheet.contentItem)
            verify(!follow.checked)
            mouseClick(follow)
            compare(occasionsDriver.preference(9), "1:-")
            verify(follow.checked)
            verify(!named("detailsAlertRow", sheet.contentItem).visible)
            compare(named("detailsReminderButton", sheet.contentItem).text, "Add reminder")

            // A new alert opens at 1 day and 20:00; Confirm at 2 days 06:30 stores (2, 390).
            mouseClick(named("detailsReminderButton", sheet.contentItem))
            const dialog = sheet.reminderDialog
            tryVerify(() => dialog.opened)
            compare(dialog.title, "Add reminder")
            compare(dialog.days, 1)
            compare(dialog.hour, 20)
            compare(dialog.minute, 0)
            dialog.days = 2
            dialog.hour = 6
            dialog.minute = 30
            mouseClick(named("occasionReminderConfirm", dialog.footer))
            tryVerify(() => !dialog.visible)
            compare(occasionsDriver.preference(9), "1:2:390")
            verify(named("detailsAlertRow", sheet.contentItem).visible)
            compare(sheet.details.alertTitle, "Days before the occasion: 2")
            compare(sheet.details.alertTime, "06:30")
            compare(named("detailsReminderButton", sheet.contentItem).text, "Edit reminder")

            // Removing the alert keeps the occasion followed; unfollowing keeps an alert.
            mouseClick(named("detailsRemoveAlert", sheet.contentItem))
            compare(occasionsDriver.preference(9), "1:-")
            occasionsDriver.setPreference(9, true, 3, 60)
            mouseClick(follow)
            compare(occasionsDriver.preference(9), "0:3:60")
        }

        function test_anAlertOf45DaysOpensAt30AndCancelChangesNothing() {
            occasionsDriver.setPreference(9, true, 45, 600)
            const sheet = openSheet("2025-01-20")
            mouseClick(named("detailsReminderButton", sheet.contentItem))
            const dialog = sheet.reminderDialog
            tryVerify(() => dialog.opened)
            compare(dialog.title, "Edit reminder")
            compare(dialog.days, 30)
            compare(dialog.hour, 10)
            const wheel = findChild(dialog.contentItem, "occasionDaysWheel")
            verify(wheel)
            tryCompare(wheel, "currentValue", 30)
            mouseClick(named("occasionReminderCancel", dialog.footer))
            tryVerify(() => !dialog.visible)
            compare(occasionsDriver.preference(9), "1:45:600")
        }

        function test_showDayInCalendarClosesTheScreenAndSelectsTheDay() {
            occasionsDriver.showMonth(6, 2025)
            screen = createTemporaryObject(screenComponent, root)
            rootSpy.target = screen
            rootSpy.clear()
            waitForRendering(screen)
            screen.pager.currentIndex -= 5
            tapOccasion("2025-01-20")
            mouseClick(named("detailsShowDay", screen.sheet.contentItem))
            compare(rootSpy.count, 1)
            compare(occasionsDriver.selectedDay(), "2025-01-20")
            compare(occasionsDriver.displayedMonth(), "2025-1")
            tryVerify(() => !screen.sheet.visible)
        }

        function test_theCalendarFileIsSharedAsOrvantaIcs() {
            const sheet = openSheet("2025-01-20")
            const before = occasionsDriver.sharedFiles().length
            mouseClick(named("calendarShareFile", sheet.contentItem))
            const files = occasionsDriver.sharedFiles()
            compare(files.length, before + 1)
            const file = files[files.length - 1]
            compare(file.name, "Orvanta.ics")
            compare(file.mime, "text/calendar")
            verify(file.text.indexOf("UID:occasion-9-3-2025-01-20T00:00:00.000Z") >= 0, file.text)
            verify(file.text.indexOf("SUMMARY:Remembrance") >= 0)
            verify(file.text.indexOf("DTSTART;VALUE=DATE:20250120") >= 0)

            // A cancelled save dialog is no failure.
            occasionsDriver.cancelSharing(true)
            mouseClick(named("calendarShareFile", sheet.contentItem))
            wait(50)
            verify(!screen.snack.visible)

            occasionsDriver.failSharing(true)
            mouseClick(named("calendarShareFile", sheet.contentItem))
            tryVerify(() => screen.snack.visible)
            compare(screen.snack.text, "Sharing failed. Please try again.")
        }

        // The device calendar dialog, against a fake host.
        function makeDevice() {
            const button = createTemporaryObject(deviceComponent, root)
            deviceMessages.target = button
            deviceMessages.clear()
            return button
        }
        readonly property var calendars: [ { account: "me@work", id: "a", name: "Work" },
                                           { account: "", id: "b", name: "Family" } ]

        function test_deviceDialogDropsAVanishedIdOnSaveAndKeepsItOnCancel_data() {
            return [ { tag: "save", save: true, stored: ["a"] }, { tag: "cancel", save: false, stored: ["a", "gone"] } ]
        }
        function test_deviceDialogDropsAVanishedIdOnSaveAndKeepsItOnCancel(data) {
            occasionsDriver.setDeviceSelection(["a", "gone"])
            occasionsDriver.setDevice("ok", calendars)
            const button = makeDevice()
            mouseClick(button)
            tryVerify(() => button.dialog.opened)
            compare(button.dialog.calendars.length, 2)
            compare(named("deviceCalendarHint", button.dialog.contentItem).text,
                    "Select work or family calendars to show the day’s events.")
            verify(named("deviceCalendar_a", button.dialog.contentItem).checked)
            verify(!named("deviceCalendar_b", button.dialog.contentItem).checked)
            mouseClick(named(data.save ? "deviceCalendarSave" : "deviceCalendarCancel", button.dialog.footer))
            tryVerify(() => !button.dialog.visible)
            compare(occasionsDriver.deviceSelection(), data.stored)
            compare(deviceMessages.count, 0)
        }

        function test_deviceDialogWithoutCalendarsStoresAnEmptySelection() {
            occasionsDriver.setDeviceSelection(["a"])
            occasionsDriver.setDevice("ok", [])
            const button = makeDevice()
            mouseClick(button)
            tryVerify(() => button.dialog.opened)
            compare(named("deviceCalendarHint", button.dialog.contentItem).text, "No calendars were found on this phone.")
            mouseClick(named("deviceCalendarSave", button.dialog.footer))
            tryVerify(() => !button.dialog.visible)
            compare(occasionsDriver.deviceSelection(), [])
        }

        function test_deviceAccessRefusedOrUnavailableOpensNothing_data() {
            return [
                { tag: "refused", mode: "refuse",
                  text: "Allow calendar access in device settings to see your calendars." },
                { tag: "unavailable", mode: "fail",
                  text: "The device calendar is unavailable. You can share the calendar file." },
            ]
        }
        function test_deviceAccessRefusedOrUnavailableOpensNothing(data) {
            occasionsDriver.setDeviceSelection(["a"])
            occasionsDriver.setDevice(data.mode, calendars)
            const button = makeDevice()
            if (data.mode === "fail")
                ignoreWarning("calendar.device_unavailable: device calendar: requestRead failed: no calendar service")
            mouseClick(button)
            tryVerify(() => deviceMessages.count === 1)
            compare(deviceMessages.signalArguments[0][0], data.text)
            verify(!button.dialog.visible)
            compare(occasionsDriver.deviceSelection(), ["a"])
        }
    }
}
