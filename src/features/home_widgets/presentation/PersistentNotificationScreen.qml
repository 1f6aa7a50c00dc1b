import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvanta

// The persistent notification's settings. This platform raises no such
// notification: the first switch stays disabled, and the other controls work
// only while the stored settings have it on (for example after a restore).
Rectangle {
    id: screen
    objectName: "persistentNotificationScreen"

    property var routeInfo: ({})
    property var routeArguments: ({})
    signal openRoute(string path, var extra)

    readonly property var texts: Localization.texts
    readonly property var labels: vm.labels
    readonly property var s: vm.settings
    readonly property bool on: s.enabled === true
    readonly property real pagePadding: width >= 1024 ? 32 : width >= 600 ? 24 : 16
    function label(key) { return labels[key] !== undefined ? labels[key] : key }
    function percent(value) { return texts.integer(Math.round(value * 100)) + "%" }

    color: Theme.scaffoldBackground

    PersistentNotificationModel {
        id: vm
        onFailed: (message) => snack.show(message)
    }

    AppNavigationBar {
        id: appBar
        objectName: "persistentAppBar"
        anchors.left: parent.left
        anchors.right: parent.right
        title: screen.label("persistentTitle")
        parents: [{ label: screen.texts.text("settingsTitle"), path: "/settings" }]
    }

    Flickable {
        id: scroller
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
            width: Math.min(620, scroller.width - 2 * screen.pagePadding)
            x: (scroller.width - width) / 2
            y: screen.pagePadding
            spacing: 16

            // A plain card (no header) around the one switch.
            Item {
                objectName: "persistentEnableCard"
                Layout.fillWidth: true
                implicitHeight: enableTile.implicitHeight + 16

                Rectangle {
                    anchors.fill: parent
                    anchors.topMargin: 1
                    anchors.bottomMargin: -1
                    radius: Theme.cardRadius
                    color: Theme.cardShadowColor
                    visible: Theme.cardElevation > 0
                }
                Rectangle {
                    anchors.fill: parent
                    radius: Theme.cardRadius
                    color: Theme.cardColor
                    border.width: 1
                    border.color: Theme.cardBorderColor
                }
                SettingsSwitchTile {
                    id: enableTile
                    objectName: "persistentEnable"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    y: 8
                    title: screen.label("persistentEnable")
                    subtitle: screen.label("persistentIntro")
                    checked: screen.on
                    enabled: false
                }
            }

            SectionCard {
                Layout.fillWidth: true
                objectName: "visibleContentCard"
                title: screen.label("visibleContent")
                icon: "visibility"
                tintedHeader: true
                compactHeader: true
                ColumnLayout {
                    spacing: 0
                    Repeater {
                        model: [["otherDates", "otherDates"], ["dayBadge", "dayBadge"],
                                ["weather", "persistentWeather"], ["occasions", "occasions"],
                                ["scorpio", "scorpio"], ["virtue", "virtue"]]
                        delegate: SettingsSwitchTile {
                            required property var modelData
                            Layout.fillWidth: true
                            objectName: "persistentSwitch_" + modelData[0]
                            title: screen.label(modelData[1])
                            checked: screen.s[modelData[0]] === true
                            enabled: screen.on
                            onToggled: (value) => vm.saveBool(modelData[0], value)
                        }
                    }
                }
            }

            SectionCard {
                Layout.fillWidth: true
                objectName: "persistentPrayersCard"
                title: screen.label("persistentPrayers")
                icon: "mosque"
                tintedHeader: true
                compactHeader: true
                ColumnLayout {
                    spacing: 0
                    SettingsSwitchTile {
                        Layout.fillWidth: true
                        objectName: "persistentSwitch_remaining"
                        title: screen.label("remaining")
                        checked: screen.s.remaining === true
                        enabled: screen.on
                        onToggled: (value) => vm.saveBool("remaining", value)
                    }
                    SettingsSwitchTile {
                        Layout.fillWidth: true
                        objectName: "persistentSwitch_prayers"
                        title: screen.label("showPrayerTimes")
                        checked: screen.s.prayers === true
                        enabled: screen.on
                        onToggled: (value) => vm.saveBool("prayers", value)
                    }
                    ScaleRow {
                        objectName: "prayerFontScale"
                        visible: screen.s.prayers === true
                        title: screen.texts.text("settingsPrayerTimeSize")
                        key: "prayerFontScale"
                    }
                }
            }

            SectionCard {
                Layout.fillWidth: true
                objectName: "appearanceCard"
                title: screen.label("appearance")
                icon: "palette"
                tintedHeader: true
                compactHeader: true
                ColumnLayout {
                    spacing: 12
                    ReadingScaleSlider {
                        objectName: "dayNumberScale"
                        Layout.fillWidth: true
                        enabled: screen.on
                        label: screen.texts.text("settingsDayNumberSize")
                        value: screen.s.dayNumberScale !== undefined ? screen.s.dayNumberScale : 1
                        onMoved: (value) => vm.setNumber("dayNumberScale", value)
                        onChangeEnded: (value) => vm.saveNumber("dayNumberScale", value)
                    }
                    ScaleRow {
                        objectName: "dateFontScale"
                        title: screen.label("persistentDateFont")
                        key: "dateFontScale"
                    }
                    ColorRow {
                        objectName: "primaryDateColor"
                        title: screen.label("persistentPrimaryColor")
                        key: "primaryDateColor"
                    }
                    ColorRow {
                        objectName: "secondaryDateColor"
                        title: screen.label("persistentSecondaryColor")
                        key: "secondaryDateColor"
                    }
                    ColorRow {
                        objectName: "infoColor"
                        title: screen.label("persistentInfoColor")
                        hint: screen.label("persistentInfoColorHint")
                        key: "infoColor"
                    }
                }
            }

            Text {
                objectName: "persistentLockHint"
                Layout.fillWidth: true
                text: screen.label("persistentLockHint")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.text.settingsHint.font
                lineHeightMode: Text.FixedHeight
                lineHeight: Theme.text.settingsHint.lineHeight
                color: Theme.text.settingsHint.color
                horizontalAlignment: Text.AlignLeft
            }
        }
    }

    // A size from 0.8 to 1.6 in eight steps, with its percentage.
    component ScaleRow: ColumnLayout {
        id: scaleRow
        property string title
        property string key
        readonly property real current: screen.s[key] !== undefined ? screen.s[key] : 1
        Layout.fillWidth: true
        enabled: screen.on
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Text {
                Layout.fillWidth: true
                text: scaleRow.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.text.bodyLarge.font
                color: Theme.colors.onSurface
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                text: screen.percent(scaleRow.current)
                textFormat: Text.PlainText
                font: Theme.text.labelLarge.font
                color: Theme.colors.onSurfaceVariant
            }
        }
        ThemedSlider {
            objectName: scaleRow.objectName + "Slider"
            Layout.fillWidth: true
            from: 0.8
            to: 1.6
            stepSize: 0.1
            value: scaleRow.current
            valueText: screen.percent(value)
            Accessible.name: scaleRow.title
            onMoved: vm.setNumber(scaleRow.key, Math.round(value * 10) / 10)
            onPressedChanged: if (!pressed) vm.saveNumber(scaleRow.key, Math.round(value * 10) / 10)
        }
    }

    component ColorRow: ColumnLayout {
        id: colorRow
        property string title
        property string hint
        property string key
        Layout.fillWidth: true
        spacing: 6
        Text {
            Layout.fillWidth: true
            text: colorRow.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.text.bodyLarge.font
            color: Theme.colors.onSurface
            horizontalAlignment: Text.AlignLeft
        }
        Text {
            Layout.fillWidth: true
            visible: colorRow.hint.length > 0
            text: colorRow.hint
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.text.settingsHint.font
            color: Theme.text.settingsHint.color
            horizontalAlignment: Text.AlignLeft
        }
        ColorChoices {
            objectName: colorRow.objectName + "Choices"
            Layout.fillWidth: true
            enabled: screen.on
            colors: vm.colorChoices
            selected: screen.s[colorRow.key] !== undefined ? screen.s[colorRow.key] : "transparent"
            checkColorOn: (swatch) => vm.checkColorOn(swatch)
            same: (a, b) => vm.sameColor(a, b)
            onChosen: (value) => vm.saveNumber(colorRow.key, colorValue(value))
            function colorValue(c) {
                return ((Math.round(c.a * 255) * 16777216) + (Math.round(c.r * 255) << 16)
                        + (Math.round(c.g * 255) << 8) + Math.round(c.b * 255))
            }
        }
    }

    ShellSnackBar { id: snack }
}
