import QtQuick
import QtTest
import Orvanta

Item {
    id: root
    width: 400
    height: 800

    Component {
        id: pickerComponent
        WheelNumberPicker {
            width: 300
            min: 0
            max: 10
            value: 4
            itemExtent: 52
            visibleItemCount: 5
        }
    }

    SignalSpy { id: chosen; signalName: "valueChosen" }

    TestCase {
        name: "WheelNumberPicker"
        when: windowShown

        function make(properties) {
            const picker = createTemporaryObject(pickerComponent, root, properties || {})
            verify(picker)
            chosen.clear()
            chosen.target = picker
            return picker
        }

        function cleanup() { Theme.textScale = 1.0 }

        function test_rowRule_data() {
            return [
                // floor(300 × 0.45 / 52) = 2, made odd = 1, raised to 3.
                { tag: "short screen", screen: 300, count: 5, scale: 1.0, rows: 3, row: 52 },
                // floor(1000 × 0.45 / 52) = 8 → 7; the picker asks for 5.
                { tag: "tall screen", screen: 1000, count: 5, scale: 1.0, rows: 5, row: 52 },
                // floor(600 × 0.45 / 52) = 5; odd already.
                { tag: "fit wins", screen: 600, count: 9, scale: 1.0, rows: 5, row: 52 },
                // Text scale 2.0 is capped at 1.6: rows of 83.2; floor(1000 × 0.45 / 83.2) = 5.
                { tag: "large text", screen: 1000, count: 7, scale: 2.0, rows: 5, row: 52 * 1.6 },
                // A small text scale keeps the rows at itemExtent.
                { tag: "small text", screen: 1000, count: 5, scale: 0.8, rows: 5, row: 52 },
                { tag: "asks for 1", screen: 1000, count: 1, scale: 1.0, rows: 3, row: 52 },
            ]
        }

        function test_rowRule(data) {
            Theme.textScale = data.scale
            const picker = make({ screenHeight: data.screen, visibleItemCount: data.count })
            fuzzyCompare(picker.rowHeight, data.row, 0.001)
            compare(picker.visibleRows, data.rows)
            fuzzyCompare(picker.height, data.rows * data.row, 0.001)
        }

        function test_startsAtTheClampedValueAndReadsItOnce() {
            const picker = make({ value: 42 })
            compare(picker.currentValue, 10)
            const list = findChild(picker, "wheelList")
            compare(list.currentIndex, 10)
            picker.value = 2  // a later value does not move the wheel
            compare(picker.currentValue, 10)
            compare(chosen.count, 0)
        }

        function test_selectClampsAndAnnounces() {
            const picker = make({ value: 4, labelBuilder: function (n) { return "#" + n } })
            picker.select(7)
            compare(chosen.count, 1)
            compare(chosen.signalArguments[0][0], 7)
            compare(picker.currentValue, 7)
            picker.select(99)
            compare(picker.currentValue, 10)
            compare(chosen.signalArguments[1][0], 10)
            picker.select(10)  // the same value again: nothing new
            compare(chosen.count, 2)
            compare(picker.accessibleValue, "#10")
        }

        function test_tappingARowSelectsIt() {
            const picker = make({ value: 4, screenHeight: 1000 })
            // Five rows are shown with 4 in the middle; the row below it is 5.
            mouseClick(picker, picker.width / 2, picker.height / 2 + picker.rowHeight)
            tryCompare(picker, "currentValue", 5)
            compare(chosen.signalArguments[0][0], 5)
            const list = findChild(picker, "wheelList")
            tryCompare(list, "moving", false)
        }

        function test_accessibilityStopsAtTheBounds() {
            const top = make({ value: 10, labelBuilder: function (n) { return "v" + n } })
            compare(top.accessibleValue, "v10")
            compare(top.canIncrease, false)
            compare(top.increasedValue, "")
            compare(top.decreasedValue, "v9")
            top.increase()
            compare(chosen.count, 0)

            const bottom = make({ value: 0 })
            compare(bottom.canDecrease, false)
            compare(bottom.decreasedValue, "")
            compare(bottom.increasedValue, "1")
            bottom.decrease()
            compare(chosen.count, 0)
            bottom.increase()
            compare(bottom.currentValue, 1)
        }

        function test_selectedRowStyle() {
            const picker = make({ value: 3, screenHeight: 1000 })
            const list = findChild(picker, "wheelList")
            const current = list.currentItem
            verify(current.selected)
            compare(current.opacity, 1)
            const label = findChild(current, "wheelRowLabel")
            compare(label.color, Theme.colors.onPrimary)
            compare(label.font.weight, Font.Bold)
        }
    }
}
