import QtQuick
import QtTest
import Orvanta

Item {
    id: root
    width: 900
    height: 2000

    Component {
        id: screenComponent
        RemindersScreen { anchors.fill: parent }
    }

    SignalSpy { id: routes; signalName: "openRoute" }

    // A stored event; `rule` and the other fields may be overridden.
    function event(id, fields) {
        const e = {
            id: id, title: "Event " + id, notes: "",
            rule: { frequency: "daily", start: { calendar: "gregorian", year: 2025, month: 1, day: 1 } },
            time: "09:00", timeZoneId: null, colorIndex: 0, isEnabled: true, excludedDates: [],
            createdAt: "2025-01-01T00:00:00.000Z", updatedAt: "2025-01-01T00:00:00.000Z"
        }
        for (const key in fields) e[key] = fields[key]
        return e
    }
    function once(y, m, d) {
        return { frequency: "once", start: { calendar: "gregorian", year: y, month: m, day: d } }
    }

    TestCase {
        name: "RemindersScreen"
        when: windowShown

        property var screen: null

        function open(events) {
            reminderProbe.failWrites(false)
            reminderProbe.seed(JSON.stringify(events))
            screen = createTemporaryObject(screenComponent, root)
            verify(screen)
            waitForRendering(screen)
            routes.clear()
            routes.target = screen
        }

        function named(name) {
            const item = findChild(screen, name)
            verify(item, name)
            return item
        }

        function tileOrder(ids) {
            const ys = ids.map(function (id) { return named("reminderTile_" + id).mapToItem(screen, 0, 0).y })
            for (let i = 1; i < ys.length; ++i) verify(ys[i - 1] < ys[i], ids[i - 1] + " above " + ids[i])
        }

        function test_emptyListShowsTheEmptyViewAndTheButton() {
            open([])
            const empty = named("remindersEmpty")
            verify(empty.visible)
            // Laid out with room for its texts, not squeezed to nothing.
            const title = findChild(empty, "messageTitle")
            compare(title.text, Localization.texts.text("remindersEmptyTitle"))
            verify(empty.height >= title.mapToItem(empty, 0, 0).y + title.height)
            verify(title.height > 0)
            verify(!named("remindersCard").visible)
            verify(named("remindersNewEvent").visible)
            mouseClick(named("remindersNewEvent"))
            compare(routes.count, 1)
            compare(routes.signalArguments[0][0], "/reminders/new")
        }

        function test_statusCardAppearsOnceCapabilitiesAreKnown() {
            open([])
            reminderProbe.advance(1)
            waitForRendering(screen)
            const card = named("notificationStatusCard")
            verify(card.visible)
            compare(named("notificationStatusText").text,
                    Localization.texts.text("reminderNotificationsUnsupported"))
        }

        function test_rowsAreOrderedByWhatHappensNext() {
            open([
                event("disabledTomorrow", { rule: once(2025, 4, 2), isEnabled: false }),
                event("ended", { rule: once(2025, 3, 1) }),
                event("zeta", { rule: once(2025, 4, 5), time: "08:00" }),
                event("alpha", { title: "Alpha", rule: once(2025, 4, 5), time: "23:00" }),
                event("daily", { title: "Zulu" }),
            ])
            verify(named("remindersCard").visible)
            verify(!named("remindersEmpty").visible)
            // Today's 09:00 has passed: the daily event is next tomorrow, before the 5th.
            tileOrder(["daily", "alpha", "zeta", "ended", "disabledTomorrow"])
        }

        function test_tileTextsAndBadge() {
            open([event("weekly", { rule: { frequency: "weekly", interval: 2,
                                            start: { calendar: "gregorian", year: 2025, month: 3, day: 31 } } }),
                  event("off", { rule: once(2025, 4, 2), isEnabled: false, colorIndex: 9 })])
            const weekly = named("reminderTile_weekly")
            const lines = findChild(weekly, "reminderSubtitle").text.split("\n")
            compare(lines.length, 3)
            verify(lines[0].indexOf(Localization.texts.calendarName("gregorian")) > 0)
            compare(lines[1], Localization.texts.reminderInterval(Localization.texts.integer(2), "weekly")
                    + " \u00B7 " + Localization.texts.integer(9).padStart(2, Localization.texts.integer(0)) + ":"
                    + Localization.texts.integer(0) + Localization.texts.integer(0))
            verify(lines[2].indexOf(Localization.texts.text("remindersStatusNext").replace("{date}", "")) === 0)
            const off = named("reminderTile_off")
            compare(findChild(off, "reminderSubtitle").text.split("\n")[2], Localization.texts.text("remindersStatusOff"))
            compare(findChild(off, "reminderBadge").opacity, 0.35)
            compare(String(findChild(off, "reminderBadge").color), "#6d4c41")
        }

        function test_tapOpensTheEditor() {
            open([event("a b")])
            mouseClick(findChild(named("reminderTile_a b"), "reminderTitle"))
            compare(routes.count, 1)
            compare(routes.signalArguments[0][0], "/reminders/a%20b")
        }

        function test_switchWritesAndAFailureKeepsTheStoredValue() {
            open([event("a")])
            // The rows are made anew whenever the stored events change.
            const toggle = function () { return findChild(named("reminderTile_a"), "reminderSwitch") }
            mouseClick(toggle())
            tryVerify(function () { return toggle() && toggle().checked === false })
            compare(reminderProbe.storedEvent("a").isEnabled, false)

            reminderProbe.failWrites(true)
            mouseClick(toggle())
            const snack = findChild(screen, "snackBar")
            tryCompare(snack, "visible", true)
            compare(snack.text, Localization.texts.text("remindersWriteFailed"))
            compare(toggle().checked, false)
            compare(reminderProbe.storedEvent("a").isEnabled, false)
            reminderProbe.failWrites(false)
        }
    }
}
