import QtQuick
import QtTest
import Orvanta

// The playback status line over the real audio mode, with the player's
// status map set by the test (empty in this build), on virtual time:
// Wednesday 8 January 2025, 10:00 in Tehran.
Item {
    id: root
    width: 600
    height: 200

    Component {
        id: lineComponent
        PlaybackStatusLine { width: root.width }
    }
    SignalSpy { id: routes; signalName: "openRoute" }

    TestCase {
        name: "PlaybackStatusLine"
        when: windowShown

        function cleanup() { adhanDriver.setPlaybackStatus({}) }

        function test_an_empty_status_takes_no_space() {
            const line = createTemporaryObject(lineComponent, root, { clockLine: true })
            verify(line)
            waitForRendering(line)
            verify(!line.visible)
            compare(line.implicitHeight, 0)
        }

        function test_the_clock_line_names_the_next_announcement_and_opens_the_reliability_screen() {
            const line = createTemporaryObject(lineComponent, root, { clockLine: true })
            routes.clear()
            routes.target = line
            // 10:15 in Tehran.
            adhanDriver.setPlaybackStatus({ nextClockPlayback: adhanDriver.nowMs() + 15 * 60 * 1000 })
            tryVerify(function () { return line.visible })
            compare(findChild(line, "playbackStatusText").text, "Next time announcement: 10:15")
            compare(findChild(line, "playbackStatusIcon").name, "alarm")
            mouseClick(findChild(line, "playbackStatusButton"))
            compare(routes.count, 1)
            compare(routes.signalArguments[0][0], "/prayer-settings/reliability")
        }
    }
}
