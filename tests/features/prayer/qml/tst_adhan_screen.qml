import QtQuick
import QtTest
import Orvanta

// The adhan screen over the real platform, channel and host player.
Item {
    id: root
    width: 800
    height: 600

    AdhanScreen {
        id: screen
        anchors.fill: parent
    }

TestCase {
    id: test
    name: "AdhanScreen"
    when: windowShown

    function find(name) { return findChild(screen, name) }

    function init() {
        adhanDriver.setNotices(true)
        for (const method of ["pauseActiveAdhan", "showAdhanWindow", "activeAdhan"]) adhanDriver.refuse(method, false)
        adhanDriver.stopOnHost()
        tryCompare(AdhanPlaybackHost, "active", false)
        // Every test adhan is a new event: the host's clock moves on.
        adhanDriver.hostAdvance(60000)
        adhanDriver.resetCounts()
    }

    function startAdhan(title, body, toast) {
        adhanDriver.playTest(title, body, toast)
        tryCompare(AdhanPlaybackHost, "active", true)
        waitForRendering(screen)
    }

    function test_one_raise_and_one_toast_per_event_and_none_on_pause() {
        const toasts = adhanDriver.toastCount()
        startAdhan("Asr adhan", "Tehran · 15:02", true)
        verify(screen.visible)
        tryVerify(function () { return adhanDriver.raiseCount() === 1 })
        tryVerify(function () { return adhanDriver.toastCount() === toasts + 1 })
        compare(adhanDriver.toastTitle(toasts), "Asr adhan")
        compare(find("adhanTitle").text, "Asr adhan")
        compare(find("adhanBody").text, "Tehran · 15:02")
        verify(find("adhanHadithCard").visible)
        const decorations = AdhanPlaybackHost.decorations
        const narrator = AdhanPlaybackHost.narrator

        const pause = find("adhanPauseButton")
        compare(pause.text, "Pause playback")
        mouseClick(pause)
        tryCompare(AdhanPlaybackHost, "paused", true)
        verify(adhanDriver.hostPaused())
        compare(pause.text, "Resume playback")
        mouseClick(pause)
        tryCompare(AdhanPlaybackHost, "paused", false)
        adhanDriver.resumed()
        wait(50)
        compare(adhanDriver.raiseCount(), 1)
        compare(adhanDriver.toastCount(), toasts + 1)
        compare(AdhanPlaybackHost.decorations, decorations)
        compare(AdhanPlaybackHost.narrator, narrator)

        mouseClick(find("adhanStopButton"))
        tryCompare(AdhanPlaybackHost, "active", false)
        verify(!screen.visible)
        verify(!adhanDriver.hostActive())
    }

    function test_each_new_event_is_raised_with_its_own_toast_and_art() {
        const toasts = adhanDriver.toastCount()
        adhanDriver.pickLast(false)
        const draws = adhanDriver.drawCount()
        startAdhan("First", "", true)
        compare(adhanDriver.drawCount(), draws + 2)  // one hadith, one pattern
        compare(AdhanPlaybackHost.narrator, "Test narrator one")
        tryVerify(function () { return adhanDriver.raiseCount() === 1 })
        const firstNarrator = AdhanPlaybackHost.narrator
        const firstPattern = AdhanPlaybackHost.patternSerial
        const decorations = AdhanPlaybackHost.decorations
        verify(firstPattern > 0)
        // The frame's pattern raster arrives from a worker thread.
        verify(find("hadithFrame").hasPattern)
        tryVerify(function () { return find("hadithFrame").patternReady })

        adhanDriver.pickLast(true)
        adhanDriver.hostAdvance(60000)
        adhanDriver.playTest("Second", "", true)
        tryCompare(find("adhanTitle"), "text", "Second")
        tryVerify(function () { return adhanDriver.raiseCount() === 2 })
        tryVerify(function () { return adhanDriver.toastCount() === toasts + 2 })
        compare(AdhanPlaybackHost.decorations, decorations + 1)
        compare(AdhanPlaybackHost.narrator, "Test narrator two")
        verify(AdhanPlaybackHost.patternSerial > 0 && AdhanPlaybackHost.patternSerial !== firstPattern)
        tryVerify(function () { return find("hadithFrame").patternReady })
        verify(!/[0-9]/.test(AdhanPlaybackHost.source))  // the reference in Persian digits
    }

    function test_an_empty_title_reads_adhan_sound_and_the_toast_names_the_program() {
        const toasts = adhanDriver.toastCount()
        startAdhan("", "", true)
        compare(find("adhanTitle").text, "Adhan sound")
        verify(!find("adhanBody").visible)
        tryVerify(function () { return adhanDriver.toastCount() === toasts + 1 })
        compare(adhanDriver.toastTitle(toasts), "Orvanta")
    }

    function test_without_show_notification_the_window_is_raised_without_a_toast() {
        const toasts = adhanDriver.toastCount()
        startAdhan("Dhuhr", "", false)
        tryVerify(function () { return adhanDriver.raiseCount() === 1 })
        wait(50)
        compare(adhanDriver.toastCount(), toasts)
    }

    function test_resuming_after_the_player_ended_unseen_removes_the_screen() {
        startAdhan("Maghrib", "", false)
        adhanDriver.setNotices(false)
        adhanDriver.stopOnHost()
        wait(50)
        verify(AdhanPlaybackHost.active)
        adhanDriver.resumed()
        tryCompare(AdhanPlaybackHost, "active", false)
        verify(!screen.visible)
    }

    function test_activating_a_toast_after_the_end_asks_for_the_window_which_stays() {
        startAdhan("Isha", "", true)
        tryVerify(function () { return adhanDriver.toastCount() > 0 })
        mouseClick(find("adhanStopButton"))
        tryCompare(AdhanPlaybackHost, "active", false)
        const asked = adhanDriver.callCount("showAdhanWindow")
        const raised = adhanDriver.raiseCount()
        adhanDriver.activateToast()
        tryVerify(function () { return adhanDriver.callCount("showAdhanWindow") === asked + 1 })
        compare(adhanDriver.raiseCount(), raised)
    }

    function test_failed_actions_are_reported_by_tag_and_change_nothing() {
        adhanDriver.refuse("showAdhanWindow", true)
        startAdhan("Fajr", "", false)
        tryVerify(function () { return adhanDriver.failureNames().indexOf("windows.adhan_show_window") >= 0 })
        adhanDriver.refuse("showAdhanWindow", false)

        adhanDriver.refuse("pauseActiveAdhan", true)
        mouseClick(find("adhanPauseButton"))
        tryVerify(function () { return adhanDriver.failureNames().indexOf("windows.adhan_pause") >= 0 })
        verify(!AdhanPlaybackHost.paused)
        verify(screen.visible)

        adhanDriver.refuse("activeAdhan", true)
        adhanDriver.resumed()
        tryVerify(function () { return adhanDriver.failureNames().indexOf("windows.adhan_refresh") >= 0 })
        verify(screen.visible)
        adhanDriver.refuse("activeAdhan", false)
    }

    function test_the_barrier_keeps_the_page_beneath_out_of_reach() {
        startAdhan("Asr", "", false)
        let clicked = false
        const beneath = Qt.createQmlObject('import QtQuick; MouseArea { anchors.fill: parent; z: -1 }', root)
        beneath.clicked.connect(function () { clicked = true })
        mouseClick(screen, 20, screen.height / 2)
        verify(!clicked)
        beneath.destroy()
    }
}
}
