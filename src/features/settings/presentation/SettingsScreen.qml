import QtQuick
import QtQuick.Layouts
import Orvanta

// The application settings: one scrolling column of shortcut cards and
// sections. Every control shows the stored value and writes its change at
// once through the settings (there is nothing to save or cancel).
//
// The page opens other screens by asking for their route with openRoute;
// the host that shows the page pushes it.
Rectangle {
    id: screen
    objectName: "settingsScreen"

    property var routeInfo: ({})
    property var routeArguments: ({})

    signal openRoute(string path, var extra)

    readonly property string title: Localization.texts.text("settingsTitle")
    readonly property real pagePadding: width >= 1024 ? 32 : width >= 600 ? 24 : 16
    readonly property var texts: Localization.texts

    function text(key) { return texts.text(key) }
    function capitalized(word) { return word.charAt(0).toUpperCase() + word.slice(1) }

    color: Theme.scaffoldBackground

    AppNavigationBar {
        id: appBar
        objectName: "settingsAppBar"
        anchors.left: parent.left
        anchors.right: parent.right
        title: screen.title
        parents: []
    }

    Flickable {
        id: scroller
        objectName: "settingsScroll"
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * screen.pagePadding
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: column
            objectName: "settingsColumn"
            width: Math.min(840, scroller.width - 2 * screen.pagePadding)
            x: (scroller.width - width) / 2
            y: screen.pagePadding
            spacing: 16

            SettingsShortcutCard {
                objectName: "settingsCityCard"
                Layout.fillWidth: true
                icon: "place"
                title: screen.text("settingsChooseCity")
                subtitle: SettingsPageSources.placeName
                onClicked: screen.openRoute("/city", true)
            }
            SettingsShortcutCard {
                objectName: "settingsVoiceCard"
                Layout.fillWidth: true
                icon: "record_voice_over"
                title: screen.text("settingsVoiceTitle")
                subtitle: screen.text("settingsVoiceSubtitle")
                onClicked: screen.openRoute("/settings/voice", undefined)
            }
            SettingsShortcutCard {
                objectName: "settingsPrayerCard"
                Layout.fillWidth: true
                icon: "mosque"
                title: screen.text("settingsPrayerTitle")
                subtitle: screen.text("settingsPrayerSubtitle")
                onClicked: screen.openRoute("/prayer-settings", undefined)
            }
            SettingsShortcutCard {
                objectName: "settingsCalculationCard"
                Layout.fillWidth: true
                icon: "calculate"
                title: screen.text("settingsCalculationTitle")
                subtitle: screen.text("settingsCalculationSubtitle")
                onClicked: screen.openRoute("/settings/calculations", undefined)
            }

            SectionCard {
                objectName: "settingsCalendarSection"
                Layout.fillWidth: true
                tintedHeader: true
                compactHeader: true
                icon: "calendar_month"
                title: screen.text("settingsCalendarTitle")
                subtitle: screen.text("settingsCalendarSubtitle")
                subtitleStyle: Theme.text.settingsHint

                Column {
                    spacing: 0
                    SettingsSegmentedChoice {
                        objectName: "settingsPrimaryCalendar"
                        width: parent.width
                        values: ["persian", "hijri", "gregorian"]
                        selected: SettingsModel.primaryCalendar
                        labelOf: function (calendar) { return screen.texts.calendarName(calendar) }
                        onChosen: function (value) { SettingsModel.setPrimaryCalendar(value) }
                    }
                    Item { width: 1; height: 8 }
                    SettingsSwitchTile {
                        objectName: "settingsShowOtherCalendars"
                        width: parent.width
                        title: screen.text("settingsShowOtherCalendars")
                        checked: SettingsModel.showOtherCalendars
                        onToggled: function (value) { SettingsModel.setShowOtherCalendars(value) }
                    }
                    SettingsSwitchTile {
                        objectName: "settingsMoonInScorpio"
                        width: parent.width
                        title: screen.text("settingsMoonInScorpioTitle")
                        subtitle: screen.text("settingsMoonInScorpioSubtitle")
                        checked: SettingsModel.showMoonInScorpio
                        onToggled: function (value) { SettingsModel.setShowMoonInScorpio(value) }
                    }
                }
            }

            SectionCard {
                objectName: "settingsTraySection"
                Layout.fillWidth: true
                tintedHeader: true
                compactHeader: true
                icon: "desktop_windows"
                title: screen.text("settingsTrayTitle")
                subtitle: screen.text("settingsTraySubtitle")
                subtitleStyle: Theme.text.settingsHint

                SettingsChoiceWrap {
                    objectName: "settingsTrayMode"
                    values: ["logo", "persian", "hijri", "gregorian"]
                    selected: trayMode.mode
                    labelOf: function (mode) {
                        return mode === "logo" ? screen.text("settingsTrayLogo") : screen.texts.calendarName(mode)
                    }
                    onChosen: function (value) { trayMode.select(value) }
                }
                TrayModeModel { id: trayMode }
            }

            // Shows nothing where the program cannot register itself.
            WindowsStartupSetting {
                objectName: "settingsStartupTile"
                Layout.fillWidth: true
                texts: screen.texts
                onMessage: function (text) { snack.show(text) }
            }

            SectionCard {
                objectName: "settingsLanguageSection"
                Layout.fillWidth: true
                tintedHeader: true
                compactHeader: true
                icon: "translate"
                title: screen.text("settingsLanguageTitle")

                SettingsSegmentedChoice {
                    objectName: "settingsLanguage"
                    large: true
                    values: ["fa", "ar", "en"]
                    selected: SettingsModel.language
                    labelOf: function (code) { return screen.text("languageName" + screen.capitalized(code)) }
                    onChosen: function (value) { SettingsModel.setLanguage(value) }
                }
            }

            SectionCard {
                objectName: "settingsThemeSection"
                Layout.fillWidth: true
                tintedHeader: true
                compactHeader: true
                icon: "brightness_6"
                title: screen.text("settingsThemeTitle")

                SettingsSegmentedChoice {
                    objectName: "settingsTheme"
                    large: true
                    values: ["system", "light", "dark"]
                    selected: SettingsModel.theme
                    labelOf: function (theme) { return screen.text("theme" + screen.capitalized(theme)) }
                    onChosen: function (value) { SettingsModel.setTheme(value) }
                }
            }

            SectionCard {
                objectName: "settingsPaletteSection"
                Layout.fillWidth: true
                tintedHeader: true
                compactHeader: true
                icon: "palette"
                title: screen.text("settingsPaletteTitle")

                SettingsChoiceWrap {
                    objectName: "settingsPalette"
                    values: Theme.palettes.map(function (palette) { return palette.id })
                    selected: SettingsModel.palette
                    labelOf: function (id) { return screen.text("palette" + screen.capitalized(id)) }
                    swatchOf: function (id) {
                        const palette = Theme.palettes.find(function (p) { return p.id === id })
                        return palette ? palette.seedColor : "transparent"
                    }
                    onChosen: function (value) { SettingsModel.setPalette(value) }
                }
            }

            SectionCard {
                objectName: "settingsTextSizeSection"
                Layout.fillWidth: true
                tintedHeader: true
                compactHeader: true
                icon: "format_size"
                title: screen.text("settingsTextSizeTitle")

                SettingsTextScaleControl {
                    objectName: "settingsTextScale"
                    textScale: SettingsModel.textScale
                    onScaleChosen: function (value) { SettingsModel.setTextScale(value) }
                }
            }

            SectionCard {
                objectName: "settingsReadabilitySection"
                Layout.fillWidth: true
                tintedHeader: true
                compactHeader: true
                icon: "visibility"
                title: screen.text("settingsReadabilityTitle")

                Column {
                    spacing: 8
                    ReadingScaleSlider {
                        objectName: "settingsDayNumberScale"
                        width: parent.width
                        label: screen.text("settingsDayNumberSize")
                        value: SettingsModel.dayNumberScale
                        onMoved: function (value) { SettingsModel.setDayNumberScale(value) }
                    }
                    ReadingScaleSlider {
                        objectName: "settingsPrayerTimeScale"
                        width: parent.width
                        label: screen.text("settingsPrayerTimeSize")
                        value: SettingsModel.prayerTimeScale
                        onMoved: function (value) { SettingsModel.setPrayerTimeScale(value) }
                    }
                }
            }

            SettingsShortcutCard {
                objectName: "settingsMapCard"
                Layout.fillWidth: true
                icon: "map"
                title: screen.text("settingsMapTitle")
                onClicked: screen.openRoute("/settings/map", undefined)
            }
        }
    }

    ShellSnackBar { id: snack }
}
