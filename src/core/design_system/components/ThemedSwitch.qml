import QtQuick
import QtQuick.Controls.Basic
import Orvanta

// A switch in the theme's colours; the thumb moves to the end edge when on,
// whichever side that is.
Switch {
    id: control

    padding: 0
    spacing: 0
    text: ""
    implicitWidth: 52
    implicitHeight: 48

    indicator: Rectangle {
        implicitWidth: 52
        implicitHeight: 32
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        radius: 16
        color: control.checked ? Theme.colors.primary : Theme.colors.surfaceContainerHighest
        border.width: control.checked ? 0 : 2
        border.color: Theme.colors.outline
        opacity: control.enabled ? 1 : 0.38

        Rectangle {
            readonly property real size: control.checked ? 24 : 16
            width: size
            height: size
            radius: size / 2
            y: (parent.height - height) / 2
            x: (control.checked !== control.mirrored) ? parent.width - width - (32 - size) / 2
                                                      : (32 - size) / 2
            color: control.checked ? Theme.colors.onPrimary : Theme.colors.outline
            Behavior on x { NumberAnimation { duration: 120 } }
        }
    }

    contentItem: Item { }
}
