import QtQuick
import QtTest
import Orvanta

Item {
    id: root
    width: 900
    height: 2400

    Component {
        id: screenComponent
        PersistentNotificationScreen { anchors.fill: parent }
    }

    TestCase {
        name: "PersistentNotificationScreen"
        when: windowShown

        property var screen: null

        function open(json) {
            widgetProbe.failWrites(false)
            widgetProbe.seed(json)
            screen = createTemporaryObject(screenComponent, root)
            verify(screen)
            waitForRendering(screen)
        }
        function named(name) {
            const item = findChild(screen, name)
            verify(item, name)
            return item
        }
        function stored() { return JSON.parse(widgetProbe.stored()) }

        function test_switchedOffEverythingIsDisabled() {
            open("{}")
            compare(named("persistentEnable").enabled, false)
            for (const key of ["otherDates", "dayBadge", "weather", "occasions", "scorpio", "virtue",
                               "remaining", "prayers"]) {
                compare(named("persistentSwitch_" + key).enabled, false, key)
            }
            compare(named("dayNumberScale").enabled, false)
            compare(named("infoColorChoices").enabled, false)
            mouseClick(named("persistentSwitch_weather"))
            compare(widgetProbe.stored(), "{}")
        }

        function test_switchedOnTheControlsStoreTheirValues() {
            open('{"enabled": true}')
            compare(named("persistentEnable").enabled, false)
            const weather = named("persistentSwitch_weather")
            verify(weather.enabled)
            mouseClick(weather)
            compare(stored().weather, true)
            compare(stored().enabled, true)
            // The information colour: a tap on the yellow swatch stores it
            // and marks it.
            const swatch = findChild(named("infoColorChoices"), "colorSwatch2")
            verify(swatch)
            mouseClick(swatch, 17, 17)
            compare(stored().infoColor, 4294955366)
            verify(swatch.isSelected)
        }

        function test_aColourOutsideTheChoicesMarksNoSwatch() {
            open('{"enabled": true, "primaryDateColor": 4278190335}')
            const choices = named("primaryDateColorChoices")
            for (let i = 0; i < 7; ++i) verify(!findChild(choices, "colorSwatch" + i).isSelected, i)
        }

        function test_theSliderForPrayerTimesShowsOnlyWithPrayers() {
            open('{"enabled": true, "prayers": false}')
            compare(named("prayerFontScale").visible, false)
            mouseClick(named("persistentSwitch_prayers"))
            compare(named("prayerFontScale").visible, true)
        }

        function test_aFailedWriteIsReportedAndTheNextOneStillWorks() {
            open('{"enabled": true}')
            widgetProbe.failWrites(true)
            mouseClick(named("persistentSwitch_scorpio"))
            compare(named("snackBar").text, "Could not save. Please try again.")
            widgetProbe.failWrites(false)
            mouseClick(named("persistentSwitch_occasions"))
            compare(stored().occasions, true)
            compare(stored().scorpio, true)
        }
    }
}
