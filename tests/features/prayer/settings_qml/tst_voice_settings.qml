import QtQuick
import QtTest
import Orvanta

Item {
    id: root
    width: 900
    height: 2400

    Component {
        id: screenComponent
        VoiceSettingsScreen { anchors.fill: parent }
    }

    TestCase {
        name: "VoiceSettings"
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
        function selectedMinutes() {
            return [0, 15, 30, 45].filter((m) => named("voiceClockMinute_" + m).selected)
        }

        function test_clockOffShowsOnlyTheStatusAndPreview() {
            compare(named("voiceClockStatusSwitch").checked, false)
            compare(named("voiceClockStatus").subtitle, "Disabled")
            verify(named("voiceClockPreview").visible)
            verify(!named("voiceClockMinuteChips").visible)
            verify(!named("voiceClockFrom").visible)
            mouseClick(named("voiceClockStatusSwitch"))
            compare(prayerProbe.clock().mode, "hourly")
            tryCompare(named("voiceClockStatus"), "subtitle", "Enabled")
            waitForRendering(screen)
            compare(selectedMinutes(), [0])
            compare(named("voiceClockMinute_0").text, "00")
            verify(named("voiceClockFrom").visible)
        }

        function test_halfHourlyMinutesSurviveSwitchingOffAndOn() {
            prayerProbe.setClock("halfHourly", [], 7, 22)
            waitForRendering(screen)
            compare(selectedMinutes(), [0, 30])
            mouseClick(named("voiceClockStatusSwitch"))
            compare(prayerProbe.clock().mode, "off")
            compare(prayerProbe.clock().minutes, [0, 30])
            mouseClick(named("voiceClockStatusSwitch"))
            waitForRendering(screen)
            compare(selectedMinutes(), [0, 30])
        }

        function test_minuteChips() {
            prayerProbe.setClock("hourly", [15], 7, 22)
            waitForRendering(screen)
            mouseClick(named("voiceClockMinute_15"))
            compare(prayerProbe.clock().minutes, [15])
            mouseClick(named("voiceClockMinute_45"))
            compare(prayerProbe.clock().minutes, [15, 45])
            prayerProbe.setLanguage("fa")
            tryCompare(named("voiceClockMinute_0"), "text", "۰۰")
        }

        function test_hourRowsEnableTheirButtons_data() {
            return [
                { tag: "from 0", from: 0, to: 22, fromLess: false, fromMore: true, toLess: true, toMore: true },
                { tag: "until 23", from: 7, to: 23, fromLess: true, fromMore: true, toLess: true, toMore: false },
                { tag: "7 until 8", from: 7, to: 8, fromLess: true, fromMore: false, toLess: false, toMore: true },
            ]
        }

        function test_hourRowsEnableTheirButtons(data) {
            prayerProbe.setClock("hourly", [], data.from, data.to)
            waitForRendering(screen)
            compare(named("voiceClockFromLess").enabled, data.fromLess)
            compare(named("voiceClockFromMore").enabled, data.fromMore)
            compare(named("voiceClockUntilLess").enabled, data.toLess)
            compare(named("voiceClockUntilMore").enabled, data.toMore)
        }

        function test_hourButtonsMoveOneBound() {
            prayerProbe.setClock("hourly", [], 7, 22)
            waitForRendering(screen)
            compare(named("voiceClockFromValue").text, "07:00")
            mouseClick(named("voiceClockFromLess"))
            compare(prayerProbe.clock().from, 6)
            mouseClick(named("voiceClockUntilMore"))
            compare(prayerProbe.clock().to, 23)
            tryCompare(named("voiceClockUntilValue"), "text", "23:00")
        }

        function test_previewClipsFollowTheLocalTime_data() {
            return [
                { tag: "10:40 with 30", hour: 10, minute: 40, minutes: [0, 30], clock: "1030", volume: "1000" },
                { tag: "10:40 without 30", hour: 10, minute: 40, minutes: [0, 15], clock: "1000", volume: "1000" },
                { tag: "10:20", hour: 10, minute: 20, minutes: [0, 30], clock: "1000", volume: "1000" },
            ]
        }

        function test_previewClipsFollowTheLocalTime(data) {
            prayerProbe.setClock("hourly", data.minutes, 7, 22)
            prayerProbe.setTehranTime(data.hour, data.minute)
            screen.voice.refreshPreviews()
            compare(screen.voice.clockPreviewSounds, ["raw:voice_middle_clock_" + data.clock])
            compare(screen.voice.volumePreviewSounds, ["raw:voice_middle_clock_" + data.volume])
        }

        function test_clearingEveryDayIsAllowed() {
            for (const day of [6, 7, 1, 2, 3, 4, 5]) mouseClick(named("playbackDay_" + day))
            compare(prayerProbe.clock().days, [])
        }

        function test_silentSwitchStores() {
            mouseClick(named("voiceMuteSilentSwitch"))
            compare(prayerProbe.clock().mute, false)
        }
    }
}
