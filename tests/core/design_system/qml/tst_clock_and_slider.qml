import QtQuick
import QtTest
import Orvanta

Item {
    id: root
    width: 600
    height: 800

    Component {
        id: clockComponent
        Item {
            property alias clock: clock
            width: 400
            height: 300
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
            ClockWheelPicker {
                id: clock
                width: parent.width
                hour: 7
                minute: 45
                // Extended Arabic-Indic digits, as the solar hijri calendar writes them.
                formatNumber: function (n) {
                    return String(n).replace(/[0-9]/g, function (d) { return String.fromCharCode(0x06F0 + Number(d)) })
                }
            }
        }
    }

    Component {
        id: sliderComponent
        ReadingScaleSlider {
            width: 400
            label: "Day number size"
            value: 1.0
        }
    }

    SignalSpy { id: spy }
    SignalSpy { id: endSpy }

    TestCase {
        name: "ClockAndReadingScale"
        when: windowShown

        function cleanup() { Localization.language = "fa" }

        function test_clockPadsWithTheCallersZeroAndKeepsHourOnTheLeft() {
            const holder = createTemporaryObject(clockComponent, root)
            const clock = holder.clock
            const hourWheel = findChild(clock, "clockHourWheel")
            const minuteWheel = findChild(clock, "clockMinuteWheel")
            compare(hourWheel.accessibleValue, "\u06F0\u06F7")
            compare(minuteWheel.accessibleValue, "\u06F4\u06F5")
            compare(hourWheel.rowHeight, 42)
            compare(hourWheel.visibleItemCount, 3)
            // Right to left all around, yet the hour stays on the left.
            verify(hourWheel.mapToItem(root, 0, 0).x < minuteWheel.mapToItem(root, 0, 0).x)
            fuzzyCompare(hourWheel.width, minuteWheel.width, 1)

            spy.signalName = "valueChosen"
            spy.target = clock
            spy.clear()
            minuteWheel.select(5)
            compare(spy.count, 1)
            compare(Array.from(spy.signalArguments[0]), [7, 5])
            hourWheel.select(23)
            compare(Array.from(spy.signalArguments[1]), [23, 5])
        }

        function test_percentageInTheLanguagesDigits_data() {
            return [
                { tag: "fa 100", language: "fa", value: 1.0, text: "\u06F1\u06F0\u06F0%" },
                { tag: "fa 85", language: "fa", value: 0.85, text: "\u06F8\u06F5%" },
                { tag: "ar 120", language: "ar", value: 1.2, text: "\u0661\u0662\u0660%" },
                { tag: "en 120", language: "en", value: 1.2, text: "120%" },
            ]
        }

        function test_percentageInTheLanguagesDigits(data) {
            Localization.language = data.language
            const slider = createTemporaryObject(sliderComponent, root, { value: data.value })
            compare(findChild(slider, "readingScalePercent").text, data.text)
            compare(findChild(slider, "readingScaleSlider").valueText, data.text)
        }

        function test_sliderStepsAndReports() {
            Localization.language = "en"
            const control = createTemporaryObject(sliderComponent, root, { value: 1.0 })
            const slider = findChild(control, "readingScaleSlider")
            compare(slider.from, 0.85)
            compare(slider.to, 1.6)
            compare(slider.stepSize, 0.05)
            spy.signalName = "moved"
            spy.target = control
            spy.clear()
            endSpy.signalName = "changeEnded"
            endSpy.target = control
            endSpy.clear()
            // Press at the far end and let go.
            mousePress(slider, slider.width - 2, slider.height / 2)
            mouseRelease(slider, slider.width - 2, slider.height / 2)
            verify(spy.count >= 1)
            compare(spy.signalArguments[spy.count - 1][0], 1.6)
            compare(endSpy.count, 1)
            compare(endSpy.signalArguments[0][0], 1.6)
        }

        function test_sliderStartsOnTheRightInRightToLeft() {
            Localization.language = "fa"
            const control = createTemporaryObject(sliderComponent, root, { value: 1.0 })
            control.LayoutMirroring.enabled = true
            control.LayoutMirroring.childrenInherit = true
            const slider = findChild(control, "readingScaleSlider")
            spy.signalName = "moved"
            spy.target = control
            spy.clear()
            // The left end is the largest value when mirrored.
            mouseClick(slider, 2, slider.height / 2)
            compare(spy.signalArguments[spy.count - 1][0], 1.6)
        }
    }
}
