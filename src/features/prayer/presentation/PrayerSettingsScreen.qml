import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// "/prayer-settings": the hub of the prayer settings. Leads to the
// reliability check, the calculation settings and each time's alert; lists
// the eight times with a switch each and a summary of its alert; holds the
// home card switch. Every switch acts at once; a failed save shows a snack bar.
Rectangle {
    id: screen
    objectName: "prayerSettingsScreen"

    property var routeInfo: ({})
    property var routeArguments: ({})
    signal openRoute(string path, var extra)

    readonly property real pagePadding: width >= 1024 ? 32 : width >= 600 ? 24 : 16
    readonly property alias hub: hub
    function text(key) { return Localization.texts.text(key) }

    // Leading icons of the times, in the times' order.
    readonly property var timeIcons: ({
        fajr: "nights_stay", sunrise: "wb_twilight", dhuhr: "wb_sunny", asr: "light_mode",
        sunset: "wb_twilight", maghrib: "mosque", isha: "dark_mode", midnight: "bedtime"
    })

    color: Theme.scaffoldBackground

    PrayerSettingsHubModel {
        id: hub
        onMessage: (text) => snack.show(text)
    }

    AppNavigationBar {
        id: appBar
        objectName: "prayerSettingsAppBar"
        anchors.left: parent.left
        anchors.right: parent.right
        title: screen.text("settingsPrayerTitle")
        parents: [{ label: screen.text("settingsTitle"), path: "/settings" }]
    }

    Flickable {
        id: scroller
        objectName: "prayerSettingsScroll"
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
                implicitHeight: reliabilityRow.implicitHeight
                radius: Theme.cardRadius
                color: Theme.cardColor
                PrayerSettingsLinkTile {
                    id: reliabilityRow
                    objectName: "prayerSettingsReliability"
                    width: parent.width
                    icon: "verified"
                    title: screen.text("reliabilityTitle")
                    onClicked: screen.openRoute("/prayer-settings/reliability", undefined)
                }
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: calculationRow.implicitHeight
                radius: Theme.cardRadius
                color: Theme.cardColor
                PrayerSettingsLinkTile {
                    id: calculationRow
                    objectName: "prayerSettingsCalculation"
                    width: parent.width
                    icon: "calculate"
                    title: screen.text("prayerSettingsCalculationRow")
                    subtitle: hub.methodName
                    onClicked: screen.openRoute("/settings/calculations", undefined)
                }
            }

            SectionCard {
                objectName: "prayerSettingsTimesCard"
                Layout.fillWidth: true
                tintedHeader: true
                compactHeader: true
                icon: "mosque"
                title: screen.text("prayerSettingsTimesTitle")
                subtitle: screen.text("prayerSettingsTimesHint")
                subtitleStyle: Theme.text.settingsHint

                Column {
                    width: parent.width
                    Repeater {
                        model: hub.rows
                        PrayerSettingsLinkTile {
                            id: timeRow
                            required property var modelData
                            objectName: "prayerTimeRow_" + modelData.time
                            width: parent.width
                            icon: screen.timeIcons[modelData.time]
                            title: modelData.name
                            subtitle: modelData.summary
                            onClicked: screen.openRoute("/prayer-settings/time/" + modelData.time, undefined)
                            trailing: Component {
                                ThemedSwitch {
                                    objectName: "prayerTimeSwitch_" + timeRow.modelData.time
                                    checked: timeRow.modelData.enabled
                                    Accessible.name: timeRow.modelData.name
                                    onToggled: {
                                        const wanted = checked
                                        checked = Qt.binding(() => timeRow.modelData.enabled)
                                        hub.setTimeEnabled(timeRow.modelData.time, wanted)
                                    }
                                }
                            }
                        }
                    }
                }
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: cardSwitch.implicitHeight
                radius: Theme.cardRadius
                color: Theme.cardColor
                SettingsSwitchTile {
                    id: cardSwitch
                    objectName: "prayerSettingsShowCard"
                    x: 16
                    width: parent.width - 32
                    title: screen.text("prayerSettingsShowCard")
                    checked: hub.showCard
                    onToggled: (on) => hub.setShowCard(on)
                }
            }
        }
    }

    ShellSnackBar { id: snack }
}
