import QtQuick
import QtTest
import Orvanta

Item {
    id: root
    width: 900
    height: 3000

    Component {
        id: screenComponent
        SettingsScreen { anchors.fill: parent }
    }

    SignalSpy { id: routes; signalName: "openRoute" }

    TestCase {
        name: "SettingsScreen"
        when: windowShown

        property var screen: null

        function init() {
            screen = createTemporaryObject(screenComponent, root)
            verify(screen)
            // The layouts place their items on the next frame.
            waitForRendering(screen)
            routes.clear()
            routes.target = screen
        }

        function cleanup() {
            // Back to the defaults for the next case.
            SettingsModel.setLanguage("fa")
            SettingsModel.setTheme("system")
            SettingsModel.setPalette("emerald")
            SettingsModel.setTextScale(1.0)
            SettingsModel.setPrimaryCalendar("persian")
            SettingsModel.setShowOtherCalendars(true)
            SettingsModel.setShowMoonInScorpio(true)
            SettingsModel.setDayNumberScale(1.0)
            SettingsModel.setPrayerTimeScale(1.0)
        }

        function named(name) {
            const item = findChild(screen, name)
            verify(item, name)
            return item
        }

        function test_segmentsWriteTheirKeys_data() {
            return [
                { tag: "calendar", choice: "settingsPrimaryCalendar", value: "hijri",
                  key: "settings.primaryCalendar", stored: "hijri" },
                { tag: "theme", choice: "settingsTheme", value: "dark", key: "settings.theme", stored: "dark" },
                { tag: "language", choice: "settingsLanguage", value: "en", key: "settings.language", stored: "en" },
            ]
        }

        function test_segmentsWriteTheirKeys(data) {
            const segment = findChild(named(data.choice), "segment_" + data.value)
            verify(segment)
            mouseClick(segment)
            compare(storeProbe.stored(data.key), data.stored)
            // The control shows the stored value.
            compare(named(data.choice).selected, data.value)
        }

        function test_chipsWriteThePalette() {
            mouseClick(findChild(named("settingsPalette"), "chip_lapis"))
            compare(storeProbe.stored("settings.palette"), "lapis")
            compare(Theme.palette, "lapis")
            // Palette chips carry swatches and no check mark.
            const chip = findChild(named("settingsPalette"), "chip_lapis")
            verify(findChild(chip, "chipSwatch").visible)
            verify(!findChild(chip, "chipCheck").visible)
        }

        function test_switchesWriteTheirKeys() {
            mouseClick(named("settingsShowOtherCalendarsSwitch"))
            compare(storeProbe.stored("settings.showOtherCalendars"), false)
            verify(!named("settingsShowOtherCalendarsSwitch").checked)
            mouseClick(named("settingsMoonInScorpio"), 20, 20)  // the row itself
            compare(storeProbe.stored("settings.showMoonInScorpio"), false)
        }

        function test_textScaleSliderAndReset() {
            const slider = named("textScaleSlider")
            // The far end is 160 %.
            mouseClick(slider, slider.width - 2, slider.height / 2)
            compare(storeProbe.stored("settings.textScale"), 1.6)
            compare(named("textScalePercent").text, "\u06F1\u06F6\u06F0\u066A")
            verify(named("textScaleReset").enabled)
            mouseClick(named("textScaleReset"))
            compare(storeProbe.stored("settings.textScale"), 1.0)
            verify(!named("textScaleReset").enabled)
        }

        function test_resetIsEnabledOnlyAwayFromTheDefault() {
            verify(!named("textScaleReset").enabled)
            SettingsModel.setTextScale(0.95)
            verify(named("textScaleReset").enabled)
            compare(storeProbe.stored("settings.textScale"), 0.95)
        }

        function test_readingSlidersWriteWhileDragging() {
            const slider = findChild(named("settingsDayNumberScale"), "readingScaleSlider")
            mousePress(slider, slider.width - 2, slider.height / 2)
            compare(storeProbe.stored("settings.dayNumberScale"), 1.6)  // before the release
            mouseRelease(slider, slider.width - 2, slider.height / 2)
            const prayer = findChild(named("settingsPrayerTimeScale"), "readingScaleSlider")
            mouseClick(prayer, 2, prayer.height / 2)
            compare(storeProbe.stored("settings.prayerTimeScale"), 0.85)
        }

        function test_trayChoiceIsStoredUnderItsOwnKey() {
            const hijri = findChild(named("settingsTrayMode"), "chip_hijri")
            mouseClick(hijri)
            compare(storeProbe.stored("windows.tray.mode"), "hijri")
            tryVerify(function () { return findChild(hijri, "chipCheck").visible })
            const logo = findChild(named("settingsTrayMode"), "chip_logo")
            mouseClick(logo)
            compare(storeProbe.stored("windows.tray.mode"), "logo")
        }

        // The chip already selected still calls the tray controller, which
        // stores the same mode again.
        function test_choosingTheSelectedTrayModeCallsTheControllerAgain() {
            const hijri = findChild(named("settingsTrayMode"), "chip_hijri")
            mouseClick(hijri)
            compare(storeProbe.stored("windows.tray.mode"), "hijri")
            tryVerify(function () { return findChild(hijri, "chipCheck").visible })
            const before = storeProbe.writes()
            mouseClick(hijri)
            compare(storeProbe.writes(), before + 1)
            compare(storeProbe.stored("windows.tray.mode"), "hijri")
        }

        function test_withoutAHostTheStartupTileTakesNoSpace() {
            const tile = named("settingsStartupTile")
            verify(!tile.visible)
            compare(tile.implicitHeight, 0)
        }

        function test_languageLabelsStayInTheirOwnLanguage() {
            SettingsModel.setLanguage("ar")
            const language = named("settingsLanguage")
            compare(findChild(language, "segment_fa").Accessible.name, "فارسی")
            compare(findChild(language, "segment_ar").Accessible.name, "العربية")
            compare(findChild(language, "segment_en").Accessible.name, "English")
            compare(findChild(named("settingsPalette"), "chip_sunset").Accessible.name, "غروب")
            compare(screen.title, "الإعدادات")
            SettingsModel.setLanguage("fa")
            compare(findChild(named("settingsPalette"), "chip_sunset").Accessible.name, "غروب")
        }

        function test_pagePadding_data() {
            return [
                { tag: "1024", width: 1024, padding: 32 },
                { tag: "1023", width: 1023, padding: 24 },
                { tag: "600", width: 600, padding: 24 },
                { tag: "599", width: 599, padding: 16 },
            ]
        }

        function test_pagePadding(data) {
            root.width = data.width
            compare(screen.pagePadding, data.padding)
            waitForRendering(screen)
            const column = named("settingsColumn")
            compare(column.width, Math.min(840, data.width - 2 * data.padding))
            root.width = 900
        }

        function test_shortcutsAskForTheirRoutes() {
            mouseClick(named("settingsCityCard"))
            mouseClick(named("settingsCalculationCard"))
            compare(routes.count, 2)
            compare(routes.signalArguments[0][0], "/city")
            compare(routes.signalArguments[0][1], true)
            compare(routes.signalArguments[1][0], "/settings/calculations")
            compare(named("settingsCityCard").subtitle, SettingsPageSources.placeName)
        }
    }
}
