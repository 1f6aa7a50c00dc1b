import QtQuick
import QtTest
import Orvanta

// Preview buttons over the real platform and host player: one active button
// for the whole application.
Item {
    width: 600
    height: 300

    Column {
        spacing: 8
        AudioPreviewButton {
            id: first
            sounds: ["raw:a"]
            volume: 0.5
        }
        AudioPreviewButton {
            id: second
            sounds: ["raw:b"]
            test: true
            prayerTime: "asr"
        }
        AudioPreviewButton {
            id: labelled
            sounds: ["raw:c"]
            label: "Speaker check"
        }
    }

    TestCase {
        name: "AudioPreviewButton"
        when: windowShown

        function cleanup() {
            adhanDriver.stopOnHost()
            tryVerify(function () { return !adhanDriver.platformPlaying() })
        }

        function test_a_given_label_is_the_idle_text() {
            compare(labelled.text, "Speaker check")
        }

        function test_starting_another_button_turns_the_first_back_to_idle() {
            compare(first.text, "Preview")
            compare(second.text, "Test play")
            mouseClick(first)
            tryVerify(function () { return first.active && first.enabled })
            compare(first.text, "Stop")
            mouseClick(second)
            // Disabled while its sound starts.
            tryVerify(function () { return second.active && second.enabled })
            verify(!first.active)
            compare(first.text, "Preview")
            compare(second.text, "Stop")
            // Stopping from the active button clears it.
            mouseClick(second)
            tryVerify(function () { return !adhanDriver.platformPlaying() })
            verify(!second.active)
            compare(second.text, "Test play")
        }

        function test_a_sound_that_is_not_here_says_so() {
            let said = ""
            const listener = function (text) { said = text }
            first.message.connect(listener)
            first.sounds = ["url:https://files.test/x.mp3"]
            mouseClick(first)
            tryVerify(function () { return said.length > 0 })
            compare(said, "This sound is not on this computer.")
            tryVerify(function () { return first.enabled })
            first.message.disconnect(listener)
            first.sounds = ["raw:a"]
        }
    }
}
