import QtQuick
import QtTest
import Orvanta

Item {
    id: root
    width: 900
    height: 2400

    Component {
        id: screenComponent
        PrayerSettingsScreen { anchors.fill: parent }
    }

    SignalSpy { id: routes; signalName: "openRoute" }

    TestCase {
        name: "PrayerSettingsHub"
        when: windowShown

        property var screen: null

        function init() {
            prayerProbe.reset()
            screen = createTemporaryObject(screenComponent, root)
            verify(screen)
            waitForRendering(screen)
            routes.clear()
            routes.target = screen
        }

        function cleanup() { prayerProbe.reset() }

        function named(name) {
            const item = findChild(screen, name)
            verify(item, name)
            return item
        }
        function summaryOf(time) { return named("prayerTimeRow_" + time + "Subtitle").text }

        function test_summaries_data() {
            return [
                { tag: "reciter missing from the catalogue", time: "fajr",
                  alert: { adhan: true, muezzin: "gone-reciter", preStart: 0 }, language: "en", summary: "Adhan: Muezzin" },
                { tag: "reciter missing, Persian", time: "dhuhr",
                  alert: { adhan: true, muezzin: "gone-reciter", preStart: 0 }, language: "fa", summary: "اذان: مؤذن" },
                { tag: "warning only", time: "fajr", alert: { adhan: false, preStart: 10 }, language: "en",
                  summary: "Warning from 10 min before" },
                { tag: "adhan and warning", time: "isha", alert: { adhan: true, muezzin: "gone", preStart: 15 },
                  language: "en", summary: "Adhan: Muezzin\nWarning from 15 min before" },
                { tag: "sunrise without a warning", time: "sunrise", alert: { adhan: true, preStart: 0 }, language: "en",
                  summary: "Notification only" },
                { tag: "sunrise with a warning", time: "sunrise", alert: { adhan: true, preStart: 5 }, language: "en",
                  summary: "Warning from 5 min before" },
                { tag: "midnight, Arabic", time: "midnight", alert: { adhan: true, preStart: 0 }, language: "ar",
                  summary: "إشعار فقط" },
            ]
        }

        function test_summaries(data) {
            prayerProbe.setLanguage(data.language)
            prayerProbe.setAlert(data.time, data.alert)
            tryCompare(named("prayerTimeRow_" + data.time + "Subtitle"), "text", data.summary)
        }

        function test_ishaIsLabelledByTheMethodsNight_data() {
            return [
                { tag: "tehran", method: "tehran", label: "Isha (preferred time)" },
                { tag: "leva", method: "leva", label: "Isha (preferred time)" },
                { tag: "mwl", method: "mwl", label: "Isha" },
                { tag: "ummAlQura", method: "ummAlQura", label: "Isha" },
            ]
        }

        function test_ishaIsLabelledByTheMethodsNight(data) {
            prayerProbe.setMethod(data.method)
            tryCompare(named("prayerTimeRow_isha"), "title", data.label)
        }

        function test_switchesStoreAtOnceAndRowsStay() {
            prayerProbe.setAlert("fajr", { adhan: false, preStart: 10 })
            verify(prayerProbe.isEnabled("fajr"))
            waitForRendering(screen)
            mouseClick(named("prayerTimeSwitch_fajr"))
            verify(!prayerProbe.isEnabled("fajr"))
            // The rows are laid out anew with the stored state.
            waitForRendering(screen)
            compare(named("prayerTimeSwitch_fajr").checked, false)
            // The row keeps its summary.
            compare(summaryOf("fajr"), "Warning from 10 min before")
            mouseClick(named("prayerTimeSwitch_asr"))
            verify(prayerProbe.isEnabled("asr"))
            waitForRendering(screen)

            mouseClick(named("prayerSettingsShowCardSwitch"))
            verify(!prayerProbe.showCard())
        }

        function test_rowsLeadToTheirScreens() {
            mouseClick(named("prayerTimeRow_maghrib"), 40, 20)
            compare(routes.count, 1)
            compare(routes.signalArguments[0][0], "/prayer-settings/time/maghrib")
            mouseClick(named("prayerSettingsCalculation"))
            compare(routes.signalArguments[1][0], "/settings/calculations")
            mouseClick(named("prayerSettingsReliability"))
            compare(routes.signalArguments[2][0], "/prayer-settings/reliability")
            compare(named("prayerSettingsCalculation").subtitle, "Institute of Geophysics, University of Tehran")
        }

        function test_failedSaveShowsASnackBar() {
            prayerProbe.failWrites(true)
            mouseClick(named("prayerTimeSwitch_dhuhr"))
            tryCompare(named("snackBar"), "visible", true)
            compare(named("snackBar").text, "The setting could not be saved. Please try again.")
            // The switch shows the new state (the controller keeps it).
            compare(named("prayerTimeSwitch_dhuhr").checked, false)
        }
    }
}
