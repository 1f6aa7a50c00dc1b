import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Orvanta

// "/prayer-settings/time/:time": the alert of one prayer time — enabled or
// not, its adhan (reciter, volume, test play), the spoken warning before it
// and the days on which it sounds; for Asr also the virtue rule. While the
// time is disabled the adhan, warning and days cards are dimmed and take no
// taps, drags or focus (never the enable switch or the Asr card).
Rectangle {
    id: screen
    objectName: "prayerAlertSettingsScreen"

    property var routeInfo: ({})
    property var routeArguments: ({})
    signal openRoute(string path, var extra)

    readonly property real pagePadding: width >= 1024 ? 32 : width >= 600 ? 24 : 16
    readonly property alias alert: alert
    readonly property alias startDialog: startDialog
    function text(key) { return Localization.texts.text(key) }

    color: Theme.scaffoldBackground

    PrayerAlertModel {
        id: alert
        time: screen.routeArguments.time || "fajr"
        onMessage: (text) => snack.show(text)
    }

    AppNavigationBar {
        id: appBar
        objectName: "prayerAlertAppBar"
        anchors.left: parent.left
        anchors.right: parent.right
        title: alert.title
        parents: [
            { label: screen.text("settingsTitle"), path: "/settings" },
            { label: screen.text("settingsPrayerTitle"), path: "/prayer-settings" },
        ]
    }

    Flickable {
        id: scroller
        objectName: "prayerAlertScroll"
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
                implicitHeight: enableSwitch.implicitHeight
                radius: Theme.cardRadius
                color: Theme.cardColor
                SettingsSwitchTile {
                    id: enableSwitch
                    objectName: "prayerAlertEnable"
                    x: 16
                    width: parent.width - 32
                    title: screen.text("prayerAlertEnable")
                    checked: alert.enabled
                    onToggled: (on) => alert.setEnabled(on)
                }
            }

            // The cards that follow the time's switch.
            ColumnLayout {
                id: dimmed
                objectName: "prayerAlertDimmed"
                Layout.fillWidth: true
                spacing: 12
                enabled: alert.enabled
                opacity: alert.enabled ? 1 : 0.4

                SectionCard {
                    objectName: "prayerAlertAdhanCard"
                    visible: alert.obligatory
                    Layout.fillWidth: true
                    tintedHeader: true
                    compactHeader: true
                    icon: "volume_up"
                    title: screen.text("prayerAlertAdhanTitle")
                    subtitle: screen.text("prayerAlertAdhanHint")
                    subtitleStyle: Theme.text.settingsHint

                    ColumnLayout {
                        width: parent.width
                        spacing: 8
                        SettingsSwitchTile {
                            objectName: "prayerAlertAdhan"
                            Layout.fillWidth: true
                            title: screen.text("prayerAlertPlayAdhan")
                            checked: alert.adhan
                            onToggled: (on) => alert.setAdhan(on)
                        }
                        Item {
                            objectName: "prayerAlertReciter"
                            Layout.fillWidth: true
                            implicitHeight: reciterRow.implicitHeight + 16
                            Accessible.role: Accessible.Button
                            Accessible.name: alert.reciterName
                            MouseArea {
                                anchors.fill: parent
                                onClicked: screen.openRoute("/prayer-settings/adhan?time=" + alert.time, undefined)
                            }
                            RowLayout {
                                id: reciterRow
                                anchors.left: parent.left
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 16
                                MuezzinAvatar {
                                    radius: 22
                                    initial: alert.reciterInitial
                                    photo: alert.reciterPhoto
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 2
                                    Text {
                                        objectName: "prayerAlertReciterName"
                                        Layout.fillWidth: true
                                        text: alert.reciterName
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        font: Theme.text.bodyLarge.font
                                        color: Theme.colors.onSurface
                                        horizontalAlignment: Text.AlignLeft
                                    }
                                    Text {
                                        Layout.fillWidth: true
                                        text: screen.text("prayerAlertReciterSubtitle")
                                        textFormat: Text.PlainText
                                        font: Theme.text.settingsHint.font
                                        color: Theme.text.settingsHint.color
                                        horizontalAlignment: Text.AlignLeft
                                    }
                                }
                                AppIcon {
                                    name: "chevron_right"
                                    mirrorInRightToLeft: true
                                    color: Theme.colors.onSurfaceVariant
                                }
                            }
                        }
                        VolumeControl {
                            objectName: "prayerAlertAdhanVolume"
                            Layout.fillWidth: true
                            label: screen.text("prayerAlertAdhanVolume")
                            value: alert.adhanVolume
                            onChanged: (v) => alert.setAdhanVolume(v)
                        }
                        AudioPreviewButton {
                            objectName: "prayerAlertTest"
                            test: true
                            label: screen.text("prayerAlertTestPlay")
                            playTitle: alert.title
                            body: alert.testBody
                            showNotification: alert.testNotification
                            prayerTime: alert.time
                            volume: alert.adhanVolume
                            sounds: alert.testSounds
                            onMessage: (text) => snack.show(text)
                        }
                    }
                }

                SectionCard {
                    objectName: "prayerAlertWarningCard"
                    Layout.fillWidth: true
                    tintedHeader: true
                    compactHeader: true
                    icon: "timer"
                    title: screen.text("prayerAlertWarningTitle")
                    subtitle: screen.text("prayerAlertWarningHint")
                    subtitleStyle: Theme.text.settingsHint

                    ColumnLayout {
                        width: parent.width
                        spacing: 8
                        PrayerSettingsLinkTile {
                            objectName: "prayerAlertStart"
                            Layout.fillWidth: true
                            title: screen.text("prayerAlertStartRow")
                            subtitle: alert.startText
                            chevron: false
                            trailing: Component {
                                AppIcon { name: "unfold_more"; color: Theme.colors.onSurfaceVariant }
                            }
                            onClicked: startDialog.openAt(alert.startIndex)
                        }
                        Text {
                            visible: alert.startMinutes > 0
                            Layout.fillWidth: true
                            text: screen.text("prayerAlertRepeatLabel")
                            textFormat: Text.PlainText
                            font: Theme.text.labelLarge.font
                            color: Theme.colors.onSurface
                            horizontalAlignment: Text.AlignLeft
                        }
                        Flow {
                            objectName: "prayerAlertRepeatChips"
                            visible: alert.startMinutes > 0
                            Layout.fillWidth: true
                            spacing: 8
                            Repeater {
                                model: alert.repeatChoices
                                ChoiceChip {
                                    required property var modelData
                                    objectName: "prayerAlertRepeat_" + modelData.value
                                    text: modelData.label
                                    selected: alert.repeatMinutes === modelData.value
                                    onClicked: alert.setRepeatMinutes(modelData.value)
                                }
                            }
                        }
                        Text {
                            objectName: "prayerAlertWarningList"
                            visible: alert.startMinutes > 0
                            Layout.fillWidth: true
                            text: alert.warningList
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: Theme.text.bodyMedium.font
                            color: Theme.colors.onSurface
                            horizontalAlignment: Text.AlignLeft
                        }
                        VolumeControl {
                            objectName: "prayerAlertPreVolume"
                            visible: alert.startMinutes > 0
                            Layout.fillWidth: true
                            label: screen.text("prayerAlertWarningVolume")
                            value: alert.preVolume
                            onChanged: (v) => alert.setPreVolume(v)
                        }
                        AudioPreviewButton {
                            objectName: "prayerAlertPreview"
                            visible: alert.startMinutes > 0 && alert.voiceClipsAvailable
                            volume: alert.preVolume
                            sounds: alert.previewSounds
                            onMessage: (text) => snack.show(text)
                        }
                        Text {
                            objectName: "prayerAlertVoicePackMissing"
                            visible: !alert.voiceClipsAvailable
                            Layout.fillWidth: true
                            text: screen.text("prayerAlertVoicePackMissing")
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: Theme.text.settingsHint.font
                            color: Theme.text.settingsHint.color
                            horizontalAlignment: Text.AlignLeft
                        }
                    }
                }

                PlaybackDaysSection {
                    objectName: "prayerAlertDays"
                    Layout.fillWidth: true
                    hint: screen.text("prayerAlertDaysHint")
                    days: alert.weekdays
                    onChanged: (days) => alert.setWeekdays(days)
                }
            }

            AsrVirtueMethodCard {
                visible: alert.isAsr
                Layout.fillWidth: true
                onMessage: (text) => snack.show(text)
            }
        }
    }

    PreAlertStartDialog {
        id: startDialog
        parent: T.Overlay.overlay
        labels: alert.startLabels
        onChosen: (index) => alert.setStartMinutes(alert.startChoiceAt(index))
    }

    ShellSnackBar { id: snack }
}
