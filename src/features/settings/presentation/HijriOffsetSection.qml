import QtQuick
import Orvanta

// The user's correction of the lunar hijri date for today's lunar month:
// the automatic choice or a number of days from −3 to +3, then today's
// lunar date with every offset applied. While the official calendar is
// received automatically the chips only show (automatic selected).
SectionCard {
    id: section
    objectName: "hijriOffsetSection"

    tintedHeader: true
    compactHeader: true
    icon: "nightlight"
    title: Localization.texts.text("hijriOffsetTitle")
    subtitle: Localization.texts.text("hijriOffsetSubtitle")
    subtitleStyle: Theme.text.settingsHint

    HijriOffsetSectionModel { id: offsets }

    Column {
        spacing: 8

        // Numbers read left to right in every language.
        Flow {
            objectName: "hijriOffsetChips"
            width: parent.width
            spacing: 8
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true

            Repeater {
                model: [{ value: null, label: offsets.automaticLabel, shown: offsets.automaticDisplayLabel }]
                       .concat(offsets.chips)

                Rectangle {
                    id: chip
                    required property var modelData
                    readonly property bool isSelected: modelData.value === null ? offsets.manualValue === null
                                                                                  || offsets.manualValue === undefined
                                                                                : offsets.manualValue === modelData.value
                    objectName: modelData.value === null ? "hijriOffsetAutomatic" : "hijriOffset_" + modelData.value
                    width: label.implicitWidth + (isSelected ? 50 : 24)
                    height: Math.max(32, label.implicitHeight + 12)
                    radius: 8
                    opacity: offsets.enabled ? 1 : 0.6
                    color: isSelected ? Theme.colors.secondaryContainer : "transparent"
                    border.width: isSelected ? 0 : 1
                    border.color: Theme.chipBorderColor
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: modelData.label
                    Accessible.checked: isSelected
                    Accessible.onPressAction: if (offsets.enabled) offsets.choose(modelData.value)

                    Row {
                        anchors.centerIn: parent
                        spacing: 8
                        AppIcon {
                            visible: chip.isSelected
                            anchors.verticalCenter: parent.verticalCenter
                            name: "check"
                            size: 18
                            color: Theme.colors.onSecondaryContainer
                        }
                        Text {
                            id: label
                            anchors.verticalCenter: parent.verticalCenter
                            // Signed numbers keep their sign in front in
                            // right-to-left languages too.
                            text: chip.modelData.shown !== undefined ? chip.modelData.shown
                                                                    : "\u2066" + chip.modelData.label + "\u2069"
                            textFormat: Text.PlainText
                            font: Theme.text.labelLarge.font
                            color: chip.isSelected ? Theme.colors.onSecondaryContainer : Theme.colors.onSurfaceVariant
                        }
                    }

                    MouseArea {
                        anchors.fill: parent
                        enabled: offsets.enabled
                        onClicked: offsets.choose(chip.modelData.value)
                    }
                }
            }
        }

        Text {
            objectName: "hijriOffsetToday"
            width: parent.width
            visible: text.length > 0
            text: offsets.todayText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.text.bodyMedium.font
            color: Theme.colors.onSurface
            horizontalAlignment: Text.AlignLeft
        }
    }
}
