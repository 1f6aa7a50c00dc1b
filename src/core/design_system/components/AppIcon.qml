import QtQuick
import Orvanta

// A Material icon by its ligature name ("cloud_off", "chevron_right").
// Directional icons set mirrorInRightToLeft so that they point the reading
// way in Persian and Arabic.
Text {
    id: icon

    property string name
    property real size: 24
    property bool mirrorInRightToLeft: false

    width: size
    height: size
    text: name
    textFormat: Text.PlainText
    font.family: "Material Icons"
    font.pixelSize: size
    color: Theme.colors.onSurface
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true

    transform: Scale {
        origin.x: icon.width / 2
        xScale: icon.mirrorInRightToLeft && icon.LayoutMirroring.enabled ? -1 : 1
    }
}
