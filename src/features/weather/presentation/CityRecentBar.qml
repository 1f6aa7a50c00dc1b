import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// The recently chosen places as chips, newest first; the current place's
// chip is selected. Tapping a chip chooses the place, its delete button
// takes it off the list. Nothing shows while the list is empty.
Item {
    id: bar
    objectName: "cityRecentBar"

    required property CityPickerModel picker
    // 56 × the text scale held within 1..1.6.
    readonly property real barHeight: 56 * Math.max(1, Math.min(1.6, Theme.textScale))

    implicitHeight: picker.recent.count > 0 ? barHeight + 24 : 0
    visible: picker.recent.count > 0

    ListView {
        id: chips
        objectName: "cityRecentChips"
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 8
        anchors.bottomMargin: 16
        orientation: ListView.Horizontal
        spacing: 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: bar.picker.recent
        delegate: Rectangle {
            id: chip
            required property string name
            required property bool current
            required property int index
            objectName: "recentChip" + index
            y: (chips.height - height) / 2
            height: Math.min(chips.height, 40 * Math.max(1, Math.min(1.6, Theme.textScale)))
            width: content.implicitWidth + 8
            radius: 8
            color: current ? Theme.colors.secondaryContainer
                   : chipTap.pressed ? Theme.colors.surfaceContainerHighest : Theme.colors.surfaceContainerLow
            border.width: current ? 0 : 1
            border.color: Theme.chipBorderColor
            Accessible.role: Accessible.Button
            Accessible.name: name
            Accessible.selected: current
            Accessible.onPressAction: bar.picker.select(bar.picker.recent.place(index))
            TapHandler { id: chipTap; onTapped: bar.picker.select(bar.picker.recent.place(chip.index)) }
            RowLayout {
                id: content
                anchors.verticalCenter: parent.verticalCenter
                x: 4
                spacing: 4
                AppIcon {
                    Layout.leftMargin: 4
                    name: chip.current ? "check_circle" : "history"
                    size: 18
                    color: chip.current ? Theme.colors.onSecondaryContainer : Theme.colors.onSurfaceVariant
                }
                Text {
                    text: chip.name
                    textFormat: Text.PlainText
                    font: Theme.text.labelLarge.font
                    color: chip.current ? Theme.colors.onSecondaryContainer : Theme.colors.onSurface
                }
                IconButton {
                    objectName: "removeRecent" + chip.index
                    implicitWidth: 32
                    implicitHeight: 32
                    iconName: "close"
                    label: Localization.texts.text("pickerRemoveRecent")
                    onClicked: bar.picker.removeRecent(chip.index)
                }
            }
        }
    }
}
