import QtQuick
import QtTest
import Orvanta

Item {
    id: root
    width: 900
    height: 4000

    Component {
        id: screenComponent
        CalculationSettingsScreen { anchors.fill: parent }
    }

    TestCase {
        name: "CalculationSettings"
        when: windowShown

        property var screen: null

        function init() {
            prayerProbe.reset()
            screen = createTemporaryObject(screenComponent, root)
            verify(screen)
            waitForRendering(screen)
        }
        function cleanup() { prayerProbe.reset() }

        function named(name) {
            const item = findChild(screen, name)
            verify(item, name)
            return item
        }

        function test_feedShiftIsShownClampedAndCannotBeChanged_data() {
            return [
                { tag: "feed 1", auto: true, feed: 1, stored: 0, shown: 1, editable: false },
                { tag: "feed 3 shows as 1", auto: true, feed: 3, stored: -1, shown: 1, editable: false },
                { tag: "no feed: the stored value, still disabled", auto: true, feed: null, stored: -1, shown: -1,
                  editable: false },
                { tag: "switch off: the stored value, editable", auto: false, feed: 1, stored: 0, shown: 0,
                  editable: true },
            ]
        }

        function test_feedShiftIsShownClampedAndCannotBeChanged(data) {
            prayerProbe.setClockShift(data.stored)
            prayerProbe.setFeedShift(data.feed)
            prayerProbe.setAutoReceive(data.auto)
            tryCompare(screen.calculation, "clockShift", data.shown)
            const box = named("calculationClockShift")
            compare(box.enabled, data.editable)
            const labels = { "0": "No change", "1": "Clock one hour forward (summer time)",
                             "-1": "Clock one hour back (winter time)" }
            compare(box.displayText, labels[String(data.shown)])
        }

        function test_choosingAShiftStoresIt() {
            prayerProbe.setAutoReceive(false)
            waitForRendering(screen)
            screen.calculation.setClockShift(-1)
            compare(prayerProbe.clockShift(), -1)
            // While automatic, choices are ignored.
            prayerProbe.setAutoReceive(true)
            screen.calculation.setClockShift(1)
            compare(prayerProbe.clockShift(), -1)
        }

        function test_methodLines_data() {
            return [
                { tag: "ummAlQura", method: "ummAlQura", fajr: "Fajr: 18.5° below the horizon",
                  maghrib: "Maghrib: at sunset", isha: "Isha: 90 min after Maghrib",
                  midnight: "Midnight: midway between sunset and sunrise" },
                { tag: "tehran", method: "tehran", fajr: "Fajr: 17.7° below the horizon",
                  maghrib: "Maghrib: 4.5° below the horizon", isha: "Isha (preferred time): 14° below the horizon",
                  midnight: "Midnight: midway between sunset and Fajr" },
                { tag: "mwl", method: "mwl", fajr: "Fajr: 18° below the horizon", maghrib: "Maghrib: at sunset",
                  isha: "Isha: 17° below the horizon", midnight: "Midnight: midway between sunset and sunrise" },
            ]
        }

        function test_methodLines(data) {
            prayerProbe.setMethod(data.method)
            tryCompare(named("calculationLine_fajr"), "text", data.fajr)
            compare(named("calculationLine_maghrib").text, data.maghrib)
            compare(named("calculationLine_isha").text, data.isha)
            compare(named("calculationLine_midnight").text, data.midnight)
            tryCompare(named("calculationMethod"), "currentIndex",
                       ["tehran", "leva", "mwl", "isna", "egypt", "karachi", "ummAlQura"].indexOf(data.method))
        }

        function test_choosingAMethodStoresIt() {
            screen.calculation.setMethod("karachi")
            compare(prayerProbe.method(), "karachi")
        }

        function test_asrWindowForTheFixedRule() {
            prayerProbe.setTodayAsr(15, 12, 40)
            verify(!named("asrVirtueToday").visible)
            // As the drop-down reports a choice.
            named("asrVirtueRule").activated(1)
            compare(prayerProbe.asrRule(), "fixedAfterDhuhr")
            tryCompare(named("asrVirtueToday"), "text", "Today: 15:13 to 15:55")
            verify(named("asrVirtueToday").visible)
            // A day without Asr shows no window.
            prayerProbe.setTodayAsr(-1, 0, 0)
            tryCompare(named("asrVirtueToday"), "visible", false)
        }

        function test_aboutOpensTheBrowserOrSaysItCouldNot() {
            mouseClick(named("calculationAbout"))
            compare(prayerProbe.openedPages().length, 1)
            verify(!named("snackBar").visible)
            prayerProbe.setBrowserOpens(false)
            mouseClick(named("calculationAbout"))
            tryCompare(named("snackBar"), "visible", true)
            compare(named("snackBar").text, "Could not open the browser.")
        }

        function test_autoSwitchStores() {
            mouseClick(named("calculationAutoReceiveSwitch"))
            tryCompare(screen.calculation, "autoReceive", false)
            verify(named("calculationClockShift").enabled)
            verify(!named("snackBar").visible)
            // A save that fails says so, as every other control of the screen does.
            prayerProbe.failWrites(true)
            mouseClick(named("calculationAutoReceiveSwitch"))
            tryCompare(named("snackBar"), "visible", true)
            compare(named("snackBar").text, Localization.texts.text("prayerSettingsSaveFailed"))
        }
    }
}
