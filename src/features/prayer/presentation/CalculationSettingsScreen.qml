import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// "/settings/calculations": how prayer times are computed and shown — the
// automatic official corrections, the clock shift, the Hijri offset, the time
// zone, the Asr virtue rule and the method with its angles. Each control
// writes at once; failures show a snack bar.
Rectangle {
    id: screen
    objectName: "calculationSettingsScreen"

    property var routeInfo: ({})
    property var routeArguments: ({})
    signal openRoute(string path, var extra)

    readonly property real pagePadding: width >= 1024 ? 32 : width >= 600 ? 24 : 16
    readonly property alias calculation: calc
    readonly property alias zoneSection: zoneSection
    function text(key) { return Localization.texts.text(key) }

    color: Theme.scaffoldBackground

    CalculationSettingsModel {
        id: calc
        onMessage: (text) => snack.show(text)
    }

    AppNavigationBar {
        id: appBar
        objectName: "calculationSettingsAppBar"
        anchors.left: parent.left
        anchors.right: parent.right
        title: screen.text("calculationSettingsTitle")
        parents: [{ label: screen.text("settingsTitle"), path: "/settings" }]
    }

    Flickable {
        id: scroller
        objectName: "calculationSettingsScroll"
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
            width: Math.min(840, scroller.width - 2 * screen.pagePadding)
            x: (scroller.width - width) / 2
            y: screen.pagePadding
            spacing: 12

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: autoSwitch.implicitHeight + 8
                radius: Theme.cardRadius
                color: Theme.cardColor
                SettingsSwitchTile {
                    id: autoSwitch
                    objectName: "calculationAutoReceive"
                    x: 16
                    width: parent.width - 32
                    anchors.verticalCenter: parent.verticalCenter
                    title: screen.text("calculationAutoSwitch")
                    subtitle: screen.text("calculationAutoSubtitle")
                    checked: calc.autoReceive
                    onToggled: (on) => calc.setAutoReceive(on)
                }
            }

            SectionCard {
                objectName: "calculationClockCard"
                Layout.fillWidth: true
                tintedHeader: true
                compactHeader: true
                icon: "schedule"
                title: screen.text("calculationClockTitle")
                subtitle: screen.text("calculationClockHint")
                subtitleStyle: Theme.text.settingsHint

                // Made anew (a one-entry repeater) when the automatic flag or the shown value changes.
                Repeater {
                    model: [calc.autoReceive + ":" + calc.clockShift]
                    ThemedComboBox {
                        objectName: "calculationClockShift"
                        width: parent.width
                        enabled: calc.clockShiftEditable
                        model: calc.shiftOptions
                        textRole: "label"
                        textOf: (option) => option.label
                        currentIndex: calc.shiftOptions.findIndex((o) => o.value === calc.clockShift)
                        onActivated: (index) => calc.setClockShift(calc.shiftOptions[index].value)
                    }
                }
            }

            HijriOffsetSection {
                Layout.fillWidth: true
            }

            PrayerTimeZoneSection {
                id: zoneSection
                Layout.fillWidth: true
                onMessage: (text) => snack.show(text)
            }

            AsrVirtueMethodCard {
                Layout.fillWidth: true
                onMessage: (text) => snack.show(text)
            }

            SectionCard {
                objectName: "calculationMethodCard"
                Layout.fillWidth: true
                tintedHeader: true
                compactHeader: true
                icon: "calculate"
                title: screen.text("calculationMethodTitle")

                ColumnLayout {
                    width: parent.width
                    spacing: 8

                    Repeater {
                        model: [calc.methodId]
                        ThemedComboBox {
                            objectName: "calculationMethod"
                            Layout.fillWidth: true
                            model: calc.methodOptions
                            textRole: "label"
                            textOf: (option) => option.label
                            currentIndex: calc.methodOptions.findIndex((o) => o.id === calc.methodId)
                            onActivated: (index) => calc.setMethod(calc.methodOptions[index].id)
                        }
                    }

                    Repeater {
                        model: [
                            { name: "fajr", label: calc.methodLines.fajrLabel, value: calc.methodLines.fajrValue },
                            { name: "maghrib", label: calc.methodLines.maghribLabel, value: calc.methodLines.maghribValue },
                            { name: "isha", label: calc.methodLines.ishaLabel, value: calc.methodLines.ishaValue },
                            { name: "midnight", label: calc.methodLines.midnightLabel,
                              value: calc.methodLines.midnightValue },
                        ]
                        Text {
                            required property var modelData
                            objectName: "calculationLine_" + modelData.name
                            Layout.fillWidth: true
                            text: modelData.label + ": " + modelData.value
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: Theme.text.bodyMedium.font
                            color: Theme.colors.onSurface
                            horizontalAlignment: Text.AlignLeft
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        text: screen.text("calculationExplanation")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.text.settingsHint.font
                        color: Theme.text.settingsHint.color
                        horizontalAlignment: Text.AlignLeft
                    }
                    TextButton {
                        id: aboutButton
                        objectName: "calculationAbout"
                        text: screen.text("calculationAbout")
                        onClicked: calc.openAbout()
                        // The label after an "opens outside" icon.
                        contentItem: Row {
                            spacing: 8
                            AppIcon {
                                objectName: "calculationAboutIcon"
                                anchors.verticalCenter: parent.verticalCenter
                                name: "open_in_new"
                                size: 18
                                color: aboutLabel.color
                            }
                            Text {
                                id: aboutLabel
                                anchors.verticalCenter: parent.verticalCenter
                                text: aboutButton.text
                                textFormat: Text.PlainText
                                font: aboutButton.font
                                color: aboutButton.enabled ? Theme.colors.primary
                                    : Qt.rgba(Theme.colors.onSurface.r, Theme.colors.onSurface.g,
                                              Theme.colors.onSurface.b, 0.38)
                            }
                        }
                    }
                }
            }
        }
    }

    ShellSnackBar { id: snack }
}
