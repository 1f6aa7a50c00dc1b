import QtQuick
import QtQuick.Controls.Basic
import QtTest
import Orvanta

Item {
    id: window
    width: 400
    height: 900

    WheelNumberPickerSheet {
        id: sheet
        title: "Days"
        confirmLabel: "OK"
        min: 1
        max: 30
    }

    SignalSpy { id: finished; target: sheet; signalName: "finished" }

    TestCase {
        name: "WheelNumberPickerSheet"
        when: windowShown

        function init() { finished.clear() }

        function test_initialValueOutsideTheRangeConfirmsTheNearestBound() {
            sheet.openWith(45)
            tryCompare(sheet, "opened", true)
            compare(sheet.rememberedValue, 30)
            const picker = findChild(sheet.contentItem, "wheelSheetPicker")
            compare(picker.currentValue, 30)
            compare(picker.rowHeight, 52)
            // The sheet grows to the wheel made on opening and stands on the
            // window's bottom edge with its button inside.
            const confirm = findChild(sheet.contentItem, "wheelSheetConfirm")
            tryVerify(() => sheet.height >= sheet.topPadding + confirm.y + confirm.height)
            compare(sheet.y + sheet.height, window.height)
            mouseClick(confirm)
            tryCompare(finished, "count", 1)
            compare(finished.signalArguments[0][0], 30)
        }

        function test_confirmGivesTheWheelsValue() {
            sheet.openWith(-3)
            tryCompare(sheet, "opened", true)
            findChild(sheet.contentItem, "wheelSheetPicker").select(12)
            sheet.confirm()
            compare(finished.count, 1)
            compare(finished.signalArguments[0][0], 12)
        }

        function test_dismissingGivesNull() {
            sheet.openWith(5)
            tryCompare(sheet, "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(finished, "count", 1)
            compare(finished.signalArguments[0][0], null)

            sheet.openWith(5)
            tryCompare(sheet, "opened", true)
            mouseClick(window, 10, 10)  // outside the sheet
            tryCompare(finished, "count", 2)
            compare(finished.signalArguments[1][0], null)
        }
    }
}
