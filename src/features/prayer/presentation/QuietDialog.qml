import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// Where the user picks the audio mode: normal, night or meeting, and for the
// two quiet modes the time of day at which they end (the next such moment:
// today, or tomorrow when it has passed). Cancel changes nothing; Confirm
// applies the mode and closes, or keeps the dialog open with a message when
// the player refuses it or when the end shown has passed while it was open.
Dialog {
    id: dialog
    objectName: "quietDialog"

    // The user's choices while the dialog is open; -1 until made.
    property int chosenMode: -1
    property int chosenHour: -1
    property int chosenMinute: -1

    readonly property bool saving: model.item ? model.item.busy : false
    readonly property int shownMode: chosenMode >= 0 ? chosenMode : (model.item ? model.item.mode : 0)
    readonly property var start: model.item && visible ? model.item.startTime() : ({ hour: 0, minute: 0 })
    readonly property int shownHour: chosenHour >= 0 ? chosenHour : start.hour
    readonly property int shownMinute: chosenMinute >= 0 ? chosenMinute : start.minute
    // Worked out again when the model finds the clock has moved past it.
    readonly property var end: model.item ? model.item.clockRevision >= 0
                                            && model.item.endFor(shownMode, shownHour, shownMinute)
                                          : ({ endMs: 0, tomorrow: false })

    function show() {
        chosenMode = -1
        chosenHour = -1
        chosenMinute = -1
        open()
    }

    modal: true
    anchors.centerIn: parent
    padding: 0
    closePolicy: saving ? Popup.NoAutoClose : Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle { radius: 28; color: Theme.colors.surfaceContainerHigh }

    // One model per opening: the ten-minute start is taken once per dialog.
    Loader {
        id: model
        active: dialog.visible
        sourceComponent: QuietModeModel {
            onFinished: function (ok) {
                if (ok) {
                    dialog.close()
                } else {
                    snack.show(Localization.texts.text("quietFailed"))
                }
            }
            // The dialog now shows the next such time (tomorrow) to confirm.
            onEndPassed: snack.show(Localization.texts.text("quietEndPassed"))
        }
    }

    contentItem: Flickable {
        implicitWidth: 340
        implicitHeight: Math.min(body.implicitHeight + 48, (dialog.parent ? dialog.parent.height : 640) - 160)
        contentHeight: body.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: body
            x: 24
            y: 24
            width: 340 - 48
            spacing: 8

            Text {
                Layout.fillWidth: true
                Layout.bottomMargin: 8
                text: Localization.texts.text("quietTitle")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.text.headlineSmall.font
                color: Theme.colors.onSurface
            }

            Repeater {
                model: [
                    { mode: 0, label: "quietNormal", description: "quietNormalDescription" },
                    { mode: 1, label: "quietNight", description: "quietNightDescription" },
                    { mode: 2, label: "quietMeeting", description: "quietMeetingDescription" },
                ]
                delegate: Rectangle {
                    id: option
                    required property var modelData
                    readonly property bool selected: dialog.shownMode === modelData.mode
                    objectName: "quietOption" + modelData.mode
                    Layout.fillWidth: true
                    implicitHeight: optionRow.implicitHeight + 16
                    radius: 16
                    color: selected ? Theme.colors.secondaryContainer : "transparent"
                    opacity: dialog.saving ? 0.6 : 1

                    RowLayout {
                        id: optionRow
                        anchors.fill: parent
                        anchors.margins: 8
                        spacing: 8
                        ThemedRadioButton {
                            objectName: "quietRadio" + option.modelData.mode
                            spacing: 0
                            checked: option.selected
                            enabled: !dialog.saving
                            onClicked: dialog.chosenMode = option.modelData.mode
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                Layout.fillWidth: true
                                text: Localization.texts.text(option.modelData.label)
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: Theme.text.titleSmall.font
                                color: option.selected ? Theme.colors.onSecondaryContainer : Theme.colors.onSurface
                            }
                            Text {
                                Layout.fillWidth: true
                                text: Localization.texts.text(option.modelData.description)
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: Theme.text.bodySmall.font
                                color: option.selected ? Theme.colors.onSecondaryContainer : Theme.colors.onSurfaceVariant
                            }
                        }
                    }
                    TapHandler {
                        enabled: !dialog.saving
                        onTapped: dialog.chosenMode = option.modelData.mode
                    }
                }
            }

            Rectangle {
                visible: dialog.end.endMs > 0
                Layout.fillWidth: true
                Layout.topMargin: 8
                implicitHeight: 1
                color: Theme.colors.outlineVariant
            }
            Loader {
                objectName: "quietClockLoader"
                // Re-created for each opening and mode switch: the wheels read their start once.
                active: dialog.visible && dialog.end.endMs > 0
                visible: active
                Layout.fillWidth: true
                sourceComponent: ClockWheelPicker {
                    objectName: "quietClock"
                    hour: dialog.shownHour
                    minute: dialog.shownMinute
                    enabled: !dialog.saving
                    formatNumber: function (n) { return Localization.texts.integer(n) }
                    onValueChosen: function (h, m) {
                        dialog.chosenHour = h
                        dialog.chosenMinute = m
                    }
                }
            }
            Text {
                objectName: "quietTomorrowNote"
                visible: dialog.end.endMs > 0 && dialog.end.tomorrow
                Layout.fillWidth: true
                text: Localization.texts.text("quietTomorrow")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.text.bodySmall.font
                color: Theme.colors.onSurfaceVariant
            }
        }
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight
        background: Item {}
        spacing: 8
        padding: 16
        TextButton {
            objectName: "quietCancel"
            enabled: !dialog.saving
            text: Localization.texts.text("quietCancel")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        TextButton {
            objectName: "quietConfirm"
            enabled: !dialog.saving
            text: Localization.texts.text("quietConfirm")
            onClicked: model.item.apply(dialog.shownMode, dialog.end.endMs)
        }
    }

    // Over the dialog itself: the page beneath lies under the modal shade.
    ShellSnackBar {
        id: snack
        parent: dialog.background
        z: 1000
    }
}
