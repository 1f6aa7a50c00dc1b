import QtQuick
import QtTest
import Orvanta

Item {
    id: root
    width: 900
    height: 3000

    Component {
        id: screenComponent
        PrayerAlertSettingsScreen { anchors.fill: parent }
    }

    TestCase {
        name: "PrayerAlertSettings"
        when: windowShown

        property var screen: null

        function open(time) {
            screen = createTemporaryObject(screenComponent, root, { routeArguments: { time: time } })
            verify(screen)
            waitForRendering(screen)
        }

        function init() { prayerProbe.reset() }
        function cleanup() { prayerProbe.reset() }

        function named(name) {
            const item = findChild(screen, name)
            verify(item, name)
            return item
        }
        function chipLabels() {
            const labels = []
            for (const value of [0, 5, 10, 15]) {
                const chip = findChild(screen, "prayerAlertRepeat_" + value)
                if (chip && chip.visible) labels.push(chip.text)
            }
            return labels
        }
        function chooseStart(index) {
            const dialog = screen.startDialog
            mouseClick(named("prayerAlertStart"))
            tryCompare(dialog, "opened", true)
            dialog.index = index
            mouseClick(findChild(dialog.footer, "preAlertStartConfirm"))
            tryCompare(dialog, "visible", false)
        }

        function test_repeatChipsFollowTheStart_data() {
            return [
                { tag: "start 0", start: 0, chips: [] },
                { tag: "start 5", start: 5, chips: ["Only once"] },
                { tag: "start 10", start: 10, chips: ["Only once", "Every 5 min"] },
                { tag: "start 20", start: 20, chips: ["Only once", "Every 5 min", "Every 10 min", "Every 15 min"] },
            ]
        }

        function test_repeatChipsFollowTheStart(data) {
            prayerProbe.setAlert("fajr", { preStart: data.start, preRepeat: 0 })
            open("fajr")
            compare(chipLabels(), data.chips)
            compare(named("prayerAlertStartSubtitle").text, data.start > 0 ? data.start + " min before" : "Off")
            compare(named("prayerAlertWarningList").visible, data.start > 0)
            compare(named("prayerAlertPreVolume").visible, data.start > 0)
        }

        function test_warningLists_data() {
            return [
                { tag: "30 every 10", start: 30, repeat: 10, language: "en", list: "Warnings: 30، 20، 10 min before" },
                { tag: "20 every 15", start: 20, repeat: 15, language: "en", list: "Warnings: 20، 5 min before" },
                { tag: "15 once", start: 15, repeat: 0, language: "en", list: "Warnings: 15 min before" },
                { tag: "Persian digits", start: 45, repeat: 15, language: "fa",
                  list: "هشدارها: ۴۵، ۳۰، ۱۵ دقیقه پیش از وقت" },
            ]
        }

        function test_warningLists(data) {
            prayerProbe.setLanguage(data.language)
            prayerProbe.setAlert("asr", { preStart: data.start, preRepeat: data.repeat })
            open("asr")
            compare(named("prayerAlertWarningList").text, data.list)
        }

        function test_startChangeResetsARepeatThatNoLongerFits_data() {
            return [
                { tag: "15 no longer fits 10", repeat: 15, index: 2, start: 10, stored: 0 },
                { tag: "5 still fits 10", repeat: 5, index: 2, start: 10, stored: 5 },
                { tag: "off", repeat: 10, index: 0, start: 0, stored: 0 },
            ]
        }

        function test_startChangeResetsARepeatThatNoLongerFits(data) {
            prayerProbe.setAlert("dhuhr", { preStart: 30, preRepeat: data.repeat })
            open("dhuhr")
            chooseStart(data.index)
            compare(prayerProbe.alertOf("dhuhr").preStart, data.start)
            compare(prayerProbe.alertOf("dhuhr").preRepeat, data.stored)
        }

        function test_aStartOutsideTheChoicesOpensAtOffAndCancelStoresNothing() {
            prayerProbe.setAlert("maghrib", { preStart: 25, preRepeat: 5 })
            open("maghrib")
            compare(named("prayerAlertStartSubtitle").text, "25 min before")
            mouseClick(named("prayerAlertStart"))
            tryCompare(screen.startDialog, "opened", true)
            compare(screen.startDialog.index, 0)
            mouseClick(findChild(screen.startDialog.footer, "preAlertStartCancel"))
            tryCompare(screen.startDialog, "visible", false)
            compare(prayerProbe.alertOf("maghrib").preStart, 25)
            compare(prayerProbe.alertOf("maghrib").preRepeat, 5)
        }

        function test_repeatChipStores() {
            prayerProbe.setAlert("dhuhr", { preStart: 20, preRepeat: 0 })
            open("dhuhr")
            mouseClick(named("prayerAlertRepeat_10"))
            compare(prayerProbe.alertOf("dhuhr").preRepeat, 10)
            verify(named("prayerAlertRepeat_10").selected)
        }

        function test_disabledTimeDimsAndBlocksItsCards() {
            prayerProbe.setEnabled("asr", false)
            prayerProbe.setAlert("asr", { adhan: true, preStart: 10 })
            open("asr")
            const dimmed = named("prayerAlertDimmed")
            compare(dimmed.opacity, 0.4)
            verify(!dimmed.enabled)
            // Taps reach nothing under the dimmed cards.
            mouseClick(named("prayerAlertAdhanSwitch"))
            compare(prayerProbe.alertOf("asr").adhan, true)
            mouseClick(named("prayerAlertRepeat_5"))
            compare(prayerProbe.alertOf("asr").preRepeat, 0)
            // Focus skips them as well.
            named("prayerAlertAdhanSwitch").forceActiveFocus()
            verify(!named("prayerAlertAdhanSwitch").activeFocus)
            // The Asr card stays active, and the switch still works.
            const asrCard = named("asrVirtueCard")
            verify(asrCard.visible)
            verify(asrCard.enabled)
            compare(asrCard.opacity, 1)
            mouseClick(named("prayerAlertEnableSwitch"))
            verify(prayerProbe.isEnabled("asr"))
            tryCompare(dimmed, "opacity", 1)
        }

        function test_timesWithoutAdhanShowNoAdhanCard() {
            open("sunrise")
            verify(!named("prayerAlertAdhanCard").visible)
            verify(named("prayerAlertWarningCard").visible)
            verify(named("prayerAlertDays").visible)
            verify(!named("asrVirtueCard").visible)
            open("fajr")
            verify(named("prayerAlertAdhanCard").visible)
        }

        function test_missingReciterShowsTheDefaultOne() {
            prayerProbe.setAlert("fajr", { muezzin: "gone-reciter" })
            open("fajr")
            compare(named("prayerAlertReciterName").text.length > 0, true)
            verify(named("prayerAlertReciterName").text !== "gone-reciter")
        }

        function test_volumeIsWrittenOnceWhenTheDragEnds() {
            prayerProbe.setAlert("fajr", { preStart: 10, adhanVolume: 0.5 })
            open("fajr")
            const control = named("prayerAlertAdhanVolume")
            const slider = named("prayerAlertAdhanVolumeSlider")
            compare(named("prayerAlertAdhanVolumeText").text, "Adhan volume: 50%")
            const y = slider.height / 2
            const xOf = (v) => slider.leftPadding + (v - 0.1) / 0.9 * slider.availableWidth
            mousePress(slider, xOf(0.5), y)
            mouseMove(slider, xOf(0.6), y)
            mouseMove(slider, xOf(0.7), y)
            // Nothing is stored while dragging; the line follows the thumb.
            compare(prayerProbe.alertOf("fajr").adhanVolume, 0.5)
            compare(named("prayerAlertAdhanVolumeText").text, "Adhan volume: 70%")
            mouseRelease(slider, xOf(0.7), y)
            compare(prayerProbe.alertOf("fajr").adhanVolume, 0.7)
            verify(isNaN(control.dragValue))
            compare(named("prayerAlertAdhanVolumeText").text, "Adhan volume: 70%")
        }

        function test_volumeTexts_data() {
            return [
                { tag: "English", language: "en", volume: 0.1, text: "Warning volume: 10%" },
                { tag: "Persian", language: "fa", volume: 0.8, text: "بلندی صدای هشدار: ۸۰٪" },
                { tag: "Arabic", language: "ar", volume: 1.0, text: "مستوى صوت التنبيه: ١٠٠٪" },
            ]
        }

        function test_volumeTexts(data) {
            prayerProbe.setLanguage(data.language)
            prayerProbe.setAlert("dhuhr", { preStart: 10, preVolume: data.volume })
            open("dhuhr")
            compare(named("prayerAlertPreVolumeText").text, data.text)
        }

        function test_daysAreStoredAndMayAllBeCleared() {
            open("fajr")
            mouseClick(named("playbackDay_5"))
            compare(prayerProbe.alertOf("fajr").days, [1, 2, 3, 4, 6, 7])
            for (const day of [6, 7, 1, 2, 3, 4]) mouseClick(named("playbackDay_" + day))
            compare(prayerProbe.alertOf("fajr").days, [])
        }
    }
}
