import QtQuick
import QtTest
import Orvanta

Item {
    id: root
    width: 700
    height: 900

    Component {
        id: sectionComponent
        HijriOffsetSection { width: 600 }
    }

    TestCase {
        name: "HijriOffsetSection"
        when: windowShown

        property var section: null

        function init() {
            section = createTemporaryObject(sectionComponent, root)
            verify(section)
            waitForRendering(section)
        }

        function cleanup() {
            SettingsModel.setAutoReceiveOfficialCalendar(true)
            SettingsModel.setHijriDayOffset(null)
            SettingsModel.setLanguage("fa")
        }

        function chip(name) {
            const item = findChild(section, name)
            verify(item, name)
            return item
        }

        function test_chipsDoNothingWhileReceivedAutomatically() {
            verify(chip("hijriOffsetAutomatic").isSelected)
            mouseClick(chip("hijriOffset_2"))
            compare(storeProbe.stored("settings.hijriMonthOffset.v1"), undefined)
            verify(chip("hijriOffsetAutomatic").isSelected)
        }

        function test_choosingWritesThePairForTodaysMonth() {
            SettingsModel.setAutoReceiveOfficialCalendar(false)
            mouseClick(chip("hijriOffset_2"))
            compare(storeProbe.stored("settings.hijriMonthOffset.v1"), ["17360", "2"])
            verify(chip("hijriOffset_2").isSelected)
            verify(!chip("hijriOffsetAutomatic").isSelected)
            mouseClick(chip("hijriOffset_-3"))
            compare(storeProbe.stored("settings.hijriMonthOffset.v1"), ["17360", "-3"])
            mouseClick(chip("hijriOffsetAutomatic"))
            compare(storeProbe.stored("settings.hijriMonthOffset.v1"), [])
            verify(chip("hijriOffsetAutomatic").isSelected)
        }

        function test_labelsReadLeftToRightWithSignedNumbers() {
            SettingsModel.setLanguage("en")
            compare(chip("hijriOffsetAutomatic").Accessible.name, "Automatic (0)")
            compare(chip("hijriOffset_-2").Accessible.name, "\u22122")
            compare(chip("hijriOffset_3").Accessible.name, "+3")
            section.LayoutMirroring.enabled = true
            section.LayoutMirroring.childrenInherit = true
            waitForRendering(section)
            verify(chip("hijriOffset_-3").mapToItem(root, 0, 0).x < chip("hijriOffset_3").mapToItem(root, 0, 0).x)
            verify(findChild(section, "hijriOffsetToday").text.startsWith("Today in the Hijri calendar: "))
        }
    }
}
