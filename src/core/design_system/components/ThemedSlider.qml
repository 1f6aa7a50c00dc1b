import QtQuick
import QtQuick.Controls.Basic
import Orvanta

// A slider in the theme's colours that shows `valueText` above the handle
// while it is dragged. Mirrored in right-to-left layouts: the start is on
// the right.
Slider {
    id: slider

    property string valueText

    snapMode: Slider.SnapAlways
    implicitHeight: 48
    Accessible.description: valueText

    background: Rectangle {
        x: slider.leftPadding
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        width: slider.availableWidth
        height: 4
        radius: 2
        color: Theme.colors.surfaceContainerHighest

        Rectangle {
            // The filled part runs from the start edge, whichever side it is.
            x: slider.mirrored ? slider.visualPosition * parent.width : 0
            width: slider.mirrored ? parent.width - x : slider.visualPosition * parent.width
            height: parent.height
            radius: 2
            color: Theme.colors.primary
        }
    }

    handle: Rectangle {
        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        width: 20
        height: 20
        radius: 10
        color: Theme.colors.primary

        Rectangle {
            objectName: "sliderValueLabel"
            visible: slider.pressed && slider.valueText.length > 0
            anchors.bottom: parent.top
            anchors.bottomMargin: 8
            anchors.horizontalCenter: parent.horizontalCenter
            width: bubbleText.implicitWidth + 16
            height: bubbleText.implicitHeight + 8
            radius: height / 2
            color: Theme.colors.primary
            Text {
                id: bubbleText
                anchors.centerIn: parent
                text: slider.valueText
                textFormat: Text.PlainText
                font: Theme.text.labelMedium.font
                color: Theme.colors.onPrimary
            }
        }
    }
}
