import QtQuick
import QtTest
import QtQuick.Controls
import Orvanta

// The quiet dialog and banner over the real audio mode and host player, on
// virtual time: Wednesday 8 January 2025, 10:00 in Tehran (06:30 UTC).
Item {
    id: root
    width: 800
    height: 700

    QuietDialog {
        id: dialog
        parent: root
    }
    QuietModeBanner {
        id: banner
        width: root.width
        y: 100
    }

    TestCase {
        name: "QuietDialog"
        when: windowShown

        readonly property double minute: 60 * 1000

        function find(name, within) { return findChild(within || dialog.contentItem, name) }
        function footer(name) { return findChild(dialog.footer, name) }

        function init() {
            adhanDriver.refuse("setAudioMode", false)
            if (adhanDriver.audioMode() !== 0) {
                dialog.show()
                waitForRendering(dialog.contentItem)
                mouseClick(find("quietOption0"))
                mouseClick(footer("quietConfirm"))
                tryCompare(dialog, "visible", false)
            }
            compare(adhanDriver.audioMode(), 0)
        }
        function cleanup() {
            if (dialog.visible) dialog.close()
            tryCompare(dialog, "visible", false)
        }

        function openDialog() {
            dialog.show()
            tryCompare(dialog, "opened", true)
            waitForRendering(dialog.contentItem)
        }

        // Each test starts a minute boundary later, so that 10 minutes ahead is a whole minute.
        function atMinuteStart() {
            const now = adhanDriver.nowMs()
            const rest = now % minute
            if (rest !== 0) adhanDriver.advance(minute - rest)
            return adhanDriver.nowMs()
        }

        function test_night_without_turning_the_wheels_ends_ten_minutes_after_opening() {
            const now = atMinuteStart()
            openDialog()
            verify(!find("quietClockLoader").visible)
            mouseClick(find("quietOption1"))
            tryCompare(find("quietClockLoader"), "visible", true)
            verify(!find("quietTomorrowNote").visible)
            mouseClick(footer("quietConfirm"))
            tryCompare(dialog, "visible", false)
            compare(adhanDriver.audioMode(), 1)
            compare(adhanDriver.audioModeUntil(), now + 10 * minute)
            compare(adhanDriver.storedInt("audio.nightUntil"), now + 10 * minute)
            compare(adhanDriver.storedInt("audio.quietUntil"), 0)
            tryCompare(banner, "visible", true)
            compare(findChild(banner, "quietBannerText").text, "Night (prayer times only)")

            // The mode ends by itself at its end.
            adhanDriver.advance(10 * minute)
            tryVerify(function () { return adhanDriver.audioMode() === 0 })
        }

        function test_a_time_of_day_that_has_passed_or_is_now_ends_tomorrow() {
            const now = atMinuteStart()
            openDialog()
            mouseClick(find("quietOption2"))
            tryCompare(find("quietClockLoader"), "visible", true)
            const clock = findChild(find("quietClockLoader"), "quietClock")
            const local = new Date(now)
            // An hour ago, in Tehran (UTC+3:30 in January).
            const earlier = new Date(now - 60 * minute + 210 * minute)
            clock.valueChosen(earlier.getUTCHours(), earlier.getUTCMinutes())
            tryCompare(find("quietTomorrowNote"), "visible", true)
            compare(dialog.end.endMs, now - 60 * minute + 24 * 60 * minute)

            const current = new Date(now + 210 * minute)
            clock.valueChosen(current.getUTCHours(), current.getUTCMinutes())
            compare(dialog.end.endMs, now + 24 * 60 * minute)
            verify(find("quietTomorrowNote").visible)

            const later = new Date(now + 30 * minute + 210 * minute)
            clock.valueChosen(later.getUTCHours(), later.getUTCMinutes())
            compare(dialog.end.endMs, now + 30 * minute)
            verify(!find("quietTomorrowNote").visible)

            mouseClick(footer("quietConfirm"))
            tryCompare(dialog, "visible", false)
            compare(adhanDriver.audioMode(), 2)
            compare(adhanDriver.audioModeUntil(), now + 30 * minute)
            compare(adhanDriver.storedInt("audio.quietUntil"), now + 30 * minute)
            tryCompare(findChild(banner, "quietBannerText"), "text",
                       "Orvanta prayer and alert sounds are temporarily muted.")
        }

        function test_opening_during_a_quiet_mode_shows_it_and_normal_hides_the_wheels() {
            const now = atMinuteStart()
            openDialog()
            mouseClick(find("quietOption1"))
            const clock = findChild(find("quietClockLoader"), "quietClock")
            const later = new Date(now + 45 * minute + 210 * minute)
            clock.valueChosen(later.getUTCHours(), later.getUTCMinutes())
            mouseClick(footer("quietConfirm"))
            tryCompare(dialog, "visible", false)

            openDialog()
            compare(dialog.shownMode, 1)
            compare(dialog.shownHour, later.getUTCHours())
            compare(dialog.shownMinute, later.getUTCMinutes())
            verify(find("quietClockLoader").visible)

            mouseClick(find("quietOption0"))
            tryCompare(find("quietClockLoader"), "visible", false)
            verify(!find("quietTomorrowNote").visible)
            mouseClick(footer("quietConfirm"))
            tryCompare(dialog, "visible", false)
            compare(adhanDriver.audioMode(), 0)
            compare(adhanDriver.audioModeUntil(), 0)
            compare(adhanDriver.storedInt("audio.nightUntil"), 0)
            tryCompare(banner, "visible", false)
        }

        // Left open past the end it shows, the dialog does not confirm a mode
        // that would end before it began: it says so and shows the next such
        // time, which the next Confirm takes.
        function test_an_end_that_passed_while_the_dialog_was_open_is_refused() {
            const now = atMinuteStart()
            openDialog()
            mouseClick(find("quietOption2"))
            tryCompare(find("quietClockLoader"), "visible", true)
            compare(dialog.end.endMs, now + 10 * minute)
            verify(!find("quietTomorrowNote").visible)

            adhanDriver.advance(11 * minute)
            mouseClick(footer("quietConfirm"))
            const snack = findChild(dialog.background, "snackBar")
            tryVerify(function () { return snack !== null && snack.visible })
            compare(snack.text, "The chosen end time has passed. Check the time and confirm again.")
            verify(dialog.visible)
            compare(adhanDriver.audioMode(), 0)
            compare(dialog.end.endMs, now + 10 * minute + 24 * 60 * minute)
            verify(find("quietTomorrowNote").visible)

            mouseClick(footer("quietConfirm"))
            tryCompare(dialog, "visible", false)
            compare(adhanDriver.audioMode(), 2)
            compare(adhanDriver.audioModeUntil(), now + 10 * minute + 24 * 60 * minute)
        }

        function test_a_refused_mode_keeps_the_dialog_open_with_a_message() {
            atMinuteStart()
            adhanDriver.refuse("setAudioMode", true)
            openDialog()
            mouseClick(find("quietOption2"))
            mouseClick(footer("quietConfirm"))
            const snack = findChild(dialog.background, "snackBar")
            tryVerify(function () { return snack !== null && snack.visible })
            compare(snack.text, "This setting is unavailable on this device.")
            verify(dialog.visible)
            compare(dialog.shownMode, 2)
            tryVerify(function () { return footer("quietConfirm").enabled })
            compare(adhanDriver.audioMode(), 0)
        }

        function test_the_banner_restores_sound_and_says_so_when_refused() {
            const now = atMinuteStart()
            openDialog()
            mouseClick(find("quietOption2"))
            mouseClick(footer("quietConfirm"))
            tryCompare(dialog, "visible", false)
            tryCompare(banner, "visible", true)

            adhanDriver.refuse("setAudioMode", true)
            mouseClick(findChild(banner, "quietRestoreButton"))
            const snack = findChild(root, "snackBar")
            tryVerify(function () { return snack.visible })
            compare(snack.text, "This setting is unavailable on this device.")
            compare(adhanDriver.audioMode(), 2)
            verify(banner.visible)

            adhanDriver.refuse("setAudioMode", false)
            mouseClick(findChild(banner, "quietRestoreButton"))
            tryVerify(function () { return adhanDriver.audioMode() === 0 })
            tryCompare(banner, "visible", false)
        }
    }
}
