import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// "/settings/voice": the spoken voice of the native player — the speaker
// volume shared by the speaking clock and the spoken warnings, the silent
// mode switch, and the speaking clock (status, minutes, hour range, days).
// Every control writes at once; a failed save shows a snack bar.
Rectangle {
    id: screen
    objectName: "voiceSettingsScreen"

    property var routeInfo: ({})
    property var routeArguments: ({})
    signal openRoute(string path, var extra)

    readonly property real pagePadding: width >= 1024 ? 32 : width >= 600 ? 24 : 16
    readonly property alias voice: voice
    function text(key) { return Localization.texts.text(key) }

    color: Theme.scaffoldBackground

    VoiceSettingsModel {
        id: voice
        onMessage: (text) => snack.show(text)
    }

    AppNavigationBar {
        id: appBar
        objectName: "voiceSettingsAppBar"
        anchors.left: parent.left
        anchors.right: parent.right
        title: screen.text("voiceSettingsTitle")
        parents: [{ label: screen.text("settingsTitle"), path: "/settings" }]
    }

    Flickable {
        id: scroller
        objectName: "voiceSettingsScroll"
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

            Text {
                Layout.fillWidth: true
                text: screen.text("voiceSettingsHint")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.text.settingsHint.font
                color: Theme.text.settingsHint.color
                horizontalAlignment: Text.AlignLeft
            }

            SectionCard {
                objectName: "voiceAlertsPanel"
                Layout.fillWidth: true
                tintedHeader: true
                compactHeader: true
                icon: "notifications_active"
                title: screen.text("voiceSpokenAlertTitle")

                ColumnLayout {
                    width: parent.width
                    spacing: 8
                    VolumeControl {
                        objectName: "voiceSpeakerVolume"
                        Layout.fillWidth: true
                        label: screen.text("voiceSpeakerVolume")
                        value: voice.voiceVolume
                        onChanged: (v) => voice.setVoiceVolume(v)
                    }
                    AudioPreviewButton {
                        objectName: "voiceVolumePreview"
                        volume: voice.voiceVolume
                        sounds: voice.volumePreviewSounds
                        onPressed: voice.refreshPreviews()
                        onMessage: (text) => snack.show(text)
                    }
                    Rectangle { Layout.fillWidth: true; height: 1; color: Theme.colors.outlineVariant }
                    SettingsSwitchTile {
                        objectName: "voiceMuteSilent"
                        Layout.fillWidth: true
                        title: screen.text("voiceMuteSilent")
                        subtitle: screen.text("voiceMuteSilentSubtitle")
                        checked: voice.muteWhileSilent
                        onToggled: (on) => voice.setMuteWhileSilent(on)
                    }
                }
            }

            SectionCard {
                objectName: "speakingClockSection"
                Layout.fillWidth: true
                tintedHeader: true
                compactHeader: true
                icon: "record_voice_over"
                title: screen.text("voiceClockTitle")
                subtitle: screen.text("voiceClockHint")
                subtitleStyle: Theme.text.settingsHint

                ColumnLayout {
                    width: parent.width
                    spacing: 8
                    SettingsSwitchTile {
                        objectName: "voiceClockStatus"
                        Layout.fillWidth: true
                        title: screen.text("voiceClockStatus")
                        subtitle: screen.text(voice.clockEnabled ? "voiceClockEnabled" : "voiceClockDisabled")
                        checked: voice.clockEnabled
                        onToggled: (on) => voice.setClockEnabled(on)
                    }
                    AudioPreviewButton {
                        objectName: "voiceClockPreview"
                        volume: voice.voiceVolume
                        sounds: voice.clockPreviewSounds
                        onPressed: voice.refreshPreviews()
                        onMessage: (text) => snack.show(text)
                    }
                    // The next announcement; nothing (and no space) while
                    // the player's status map is empty.
                    PlaybackStatusLine {
                        objectName: "voiceClockStatusLine"
                        visible: voice.clockEnabled && statusModel.shown
                        Layout.fillWidth: true
                        clockLine: true
                        onOpenRoute: (path, extra) => screen.openRoute(path, extra)
                    }
                    Text {
                        visible: voice.clockEnabled
                        Layout.fillWidth: true
                        text: screen.text("voiceClockMinutes")
                        textFormat: Text.PlainText
                        font: Theme.text.labelLarge.font
                        color: Theme.colors.onSurface
                        horizontalAlignment: Text.AlignLeft
                    }
                    Flow {
                        objectName: "voiceClockMinuteChips"
                        visible: voice.clockEnabled
                        Layout.fillWidth: true
                        spacing: 8
                        Repeater {
                            model: voice.clockEnabled ? voice.minuteChips : []
                            ChoiceChip {
                                required property var modelData
                                objectName: "voiceClockMinute_" + modelData.minute
                                text: modelData.label
                                selected: modelData.selected
                                onClicked: voice.setClockMinute(modelData.minute, !modelData.selected)
                            }
                        }
                    }
                    HourRangeRow {
                        objectName: "voiceClockFrom"
                        visible: voice.clockEnabled
                        Layout.fillWidth: true
                        label: screen.text("voiceClockFrom")
                        value: voice.fromText
                        lessEnabled: voice.fromLessEnabled
                        moreEnabled: voice.fromMoreEnabled
                        onLess: voice.moveFrom(-1)
                        onMore: voice.moveFrom(1)
                    }
                    HourRangeRow {
                        objectName: "voiceClockUntil"
                        visible: voice.clockEnabled
                        Layout.fillWidth: true
                        label: screen.text("voiceClockUntil")
                        value: voice.toText
                        lessEnabled: voice.toLessEnabled
                        moreEnabled: voice.toMoreEnabled
                        onLess: voice.moveTo(-1)
                        onMore: voice.moveTo(1)
                    }
                }
            }

            PlaybackDaysSection {
                objectName: "voiceClockDays"
                Layout.fillWidth: true
                hint: screen.text("voiceClockDaysHint")
                days: voice.weekdays
                onChanged: (days) => voice.setWeekdays(days)
            }
        }
    }

    ShellSnackBar { id: snack }
}
