import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// A value between a minus and a plus button, the label centred between
// them. A button whose condition is false is disabled.
//
//   StepperRow {
//       label: texts.reminderInterval(count, "weekly")
//       canDecrease: interval > 1; canIncrease: interval < 999
//       onDecreased: interval -= 1; onIncreased: interval += 1
//   }
RowLayout {
    id: stepper

    property string label
    property bool canDecrease: true
    property bool canIncrease: true
    property string decreaseTooltip
    property string increaseTooltip

    signal decreased()
    signal increased()

    spacing: 8

    ToolButton {
        id: minus
        objectName: stepper.objectName.length > 0 ? stepper.objectName + "Less" : "stepperLess"
        enabled: stepper.canDecrease
        onClicked: stepper.decreased()
        Accessible.name: stepper.decreaseTooltip
        ToolTip.visible: hovered && stepper.decreaseTooltip.length > 0
        ToolTip.text: stepper.decreaseTooltip
        contentItem: AppIcon {
            name: "remove_circle_outline"
            color: minus.enabled ? Theme.colors.primary : Theme.colors.outline
        }
        background: Item { implicitWidth: 40; implicitHeight: 40 }
    }
    Text {
        objectName: stepper.objectName.length > 0 ? stepper.objectName + "Label" : "stepperLabel"
        Layout.fillWidth: true
        text: stepper.label
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font: Theme.text.titleSmall.font
        color: Theme.colors.onSurface
    }
    ToolButton {
        id: plus
        objectName: stepper.objectName.length > 0 ? stepper.objectName + "More" : "stepperMore"
        enabled: stepper.canIncrease
        onClicked: stepper.increased()
        Accessible.name: stepper.increaseTooltip
        ToolTip.visible: hovered && stepper.increaseTooltip.length > 0
        ToolTip.text: stepper.increaseTooltip
        contentItem: AppIcon {
            name: "add_circle_outline"
            color: plus.enabled ? Theme.colors.primary : Theme.colors.outline
        }
        background: Item { implicitWidth: 40; implicitHeight: 40 }
    }
}
