import QtQuick
import QtTest
import QtQuick.Controls
import Orvanta

// The reliability screen and the settings guide over the real (empty)
// playback status and the real store, on virtual time.
Item {
    id: root
    width: 900
    height: 1200

    Component {
        id: screenComponent
        PrayerReliabilityScreen { anchors.fill: parent }
    }

    TestCase {
        name: "PrayerReliability"
        when: windowShown

        property var screen: null
        function make(args, status) {
            screen = createTemporaryObject(screenComponent, root)
            verify(screen)
            if (status) screen.reliability.useStatus(status)
            // As the page host hands them over, after the page is made.
            if (args) screen.routeArguments = args
            tryVerify(function () { return !screen.reliability.loading })
            waitForRendering(screen)
        }
        function init() { adhanDriver.grantNotifications(true) }
        function named(name) { return findChild(screen, name) }

        function test_the_empty_status_shows_card_hint_notice_and_calls_note_only() {
            make()
            compare(named("reliabilityHint").text,
                    "These checks reduce missed alerts. A powered-off phone or manufacturer restrictions can still prevent playback.")
            verify(named("reliabilityEmptyNotice").visible)
            compare(named("reliabilityEmptyNotice").text,
                    "On this computer Orvanta plays the adhan, voice alerts and the speaking clock itself.")
            verify(named("reliabilityCallsNote").visible)
            verify(!named("reliabilityCount").visible)
            verify(!named("reliabilityTestButton").visible)
            compare(screen.reliability.total, 0)
        }

        function test_a_status_map_lists_open_checks_first_with_the_next_step() {
            make()
            screen.reliability.useStatus({ notifications: true, exact: false, sdkInt: 31, battery: true })
            waitForRendering(screen)
            compare(screen.reliability.total, 3)
            compare(screen.reliability.done, 2)
            compare(named("reliabilityCount").text, "2 of 3 checks complete")
            compare(named("reliabilityHint").text, "Start with the highlighted item. Each setting has a visual guide.")
            const first = screen.reliability.checks[0]
            compare(first.name, "exact")
            verify(first.highlighted)
            compare(first.subtitle, "Next step")
            verify(named("reliabilityRow_exact").visible)
            verify(named("reliabilityTestButton").visible)
            verify(!named("reliabilityEmptyNotice").visible)

            screen.reliability.useStatus({ notifications: true, sdkInt: 30, battery: true })
            compare(named("reliabilityHint").text, "All checks are complete. You can send a test alert.")
        }

        function test_the_guide_plays_through_its_steps_every_two_seconds_and_stops_on_the_last() {
            make()
            screen.reliability.useStatus({ battery: false, brand: "samsung" })
            waitForRendering(screen)
            mouseClick(named("reliabilityRow_battery"))
            const sheet = screen.guideSheet
            tryCompare(sheet, "opened", true)
            const guide = sheet.guide
            compare(guide.title, "Allow background running")
            compare(guide.count, 3)
            compare(guide.counterText, "Step 1 of 3")
            compare(guide.step.option, "Allow background activity")
            verify(screen.busy)

            // Play from the last step starts again from the first.
            guide.goTo(2)
            guide.togglePlay()
            verify(guide.playing)
            compare(guide.index, 0)
            adhanDriver.advance(2000)
            tryCompare(guide, "index", 1)
            verify(guide.playing)
            adhanDriver.advance(2000)
            tryCompare(guide, "index", 2)
            verify(!guide.playing)
            compare(guide.step.option, "Orvanta")
            compare(guide.step.screen, "Never sleeping apps")
            adhanDriver.advance(4000)
            compare(guide.index, 2)

            // The next button stops a play-through.
            guide.goTo(0)
            guide.togglePlay()
            guide.goTo(1)
            verify(!guide.playing)

            // Settings cannot be opened here: the sheet stays with its notice.
            guide.openSettings()
            verify(guide.unavailable)
            verify(sheet.opened)
            sheet.close()
            tryCompare(sheet, "visible", false)
        }

        function test_the_playback_report_lists_eight_entries_and_reads_the_status_again() {
            make()
            verify(!named("reliabilityReport").visible)
            const history = ["not an entry"]
            for (let i = 0; i < 10; ++i)
                history.push({ title: "Adhan " + i, reason: i === 0 ? "played" : "lost", at: adhanDriver.nowMs() })
            screen.reliability.useStatus({ playbackHistory: history, nextPlayback: 0 })
            waitForRendering(screen)
            verify(named("reliabilityReport").visible)
            compare(findChild(named("reliabilityReportNext"), "reportRowTime").text, "—")
            verify(named("reliabilityReportRow_7"))
            verify(!named("reliabilityReportRow_8"))
            compare(findChild(named("reliabilityReportRow_0"), "reportRowSubtitle").text, "Playback started")
            compare(findChild(named("reliabilityReportRow_1"), "reportRowSubtitle").text,
                    "Audio did not start; reason unknown")
            compare(findChild(named("reliabilityReportRow_0"), "reportRowTime").text, "Wednesday · 10:00")
            verify(!named("reliabilityReportEmpty").visible)

            screen.reliability.useStatus({ playbackHistory: [] })
            verify(named("reliabilityReportEmpty").visible)
            compare(named("reliabilityReportEmpty").text, "No matching entries.")
        }

        // Right after a city was chosen: an empty status (this build) opens
        // no guide; a missing notification permission opens its guide in
        // setup mode, whose settings action asks for the permission once.
        function test_opened_from_setup_opens_the_notifications_guide_when_needed() {
            make({ fromSetup: true })
            wait(50)
            verify(!screen.guideSheet.visible)

            make({ fromSetup: true }, { notifications: false, sdkInt: 34 })
            tryCompare(screen.guideSheet, "opened", true)
            const guide = screen.guideSheet.guide
            compare(guide.permission, "notifications")
            verify(guide.setup)
            const asked = adhanDriver.permissionRequests()
            adhanDriver.grantNotifications(false)
            guide.openSettings()
            tryCompare(screen.guideSheet, "visible", false)  // setup mode closes whatever the answer
            compare(adhanDriver.permissionRequests(), asked + 1)

            // Asked once per screen: the next press opens the settings page
            // instead, which this build cannot.
            screen.openGuide("notifications")
            tryCompare(screen.guideSheet, "opened", true)
            verify(!guide.setup)
            guide.openSettings()
            tryVerify(function () { return guide.unavailable })
            compare(adhanDriver.permissionRequests(), asked + 1)
            verify(screen.guideSheet.opened)
            screen.guideSheet.close()
            tryCompare(screen.guideSheet, "visible", false)
        }

        function test_a_granted_notification_permission_closes_the_guide_and_an_old_system_is_not_asked() {
            make()
            screen.reliability.useStatus({ notifications: false, sdkInt: 32 })
            const guide = screen.guideSheet.guide
            const asked = adhanDriver.permissionRequests()
            screen.openGuide("notifications")
            tryCompare(screen.guideSheet, "opened", true)
            guide.openSettings()
            tryVerify(function () { return guide.unavailable })
            compare(adhanDriver.permissionRequests(), asked)
            screen.guideSheet.close()
            tryCompare(screen.guideSheet, "visible", false)

            make()
            screen.reliability.useStatus({ notifications: false })
            screen.openGuide("notifications")
            tryCompare(screen.guideSheet, "opened", true)
            screen.guideSheet.guide.openSettings()
            tryCompare(screen.guideSheet, "visible", false)
            // Asked by the guide (and again by the prayer plan the grant starts).
            verify(adhanDriver.permissionRequests() > asked)
        }

        function test_a_single_step_guide_has_no_step_controls_and_a_manual_check_is_stored_once() {
            make()
            screen.reliability.useStatus({ notifications: false, brand: "huawei", sdkInt: 26 })
            const guide = screen.guideSheet.guide
            screen.openGuide("notifications")
            tryCompare(screen.guideSheet, "opened", true)
            compare(guide.count, 1)
            verify(!findChild(screen.guideSheet.contentItem, "guideStepControls").visible)
            screen.guideSheet.close()
            tryCompare(screen.guideSheet, "visible", false)

            compare(screen.reliability.checks.filter(c => c.name === "autostart")[0].subtitle,
                    "Check manually in phone settings")
            screen.openGuide("autostart")
            tryCompare(screen.guideSheet, "opened", true)
            verify(findChild(screen.guideSheet.contentItem, "guideConfirm").visible)
            guide.markReviewed()
            tryCompare(screen.guideSheet, "visible", false)
            tryVerify(function () {
                return screen.reliability.checks.filter(c => c.name === "autostart")[0].ready
            })
            compare(adhanDriver.storedList("audio.manualPermissionReviews"), ["autostart"])
            screen.openGuide("autostart")
            tryCompare(screen.guideSheet, "opened", true)
            guide.markReviewed()
            tryCompare(screen.guideSheet, "visible", false)
            compare(adhanDriver.storedList("audio.manualPermissionReviews"), ["autostart"])
        }
    }
}
