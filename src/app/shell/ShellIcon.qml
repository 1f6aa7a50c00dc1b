import QtQuick

// A Material icon by its ligature name ("settings", "chevron_right").
// `mirrorInRtl` flips icons that point along the reading direction.
Text {
    id: icon
    property string name
    property real size: 24
    property bool mirrorInRtl: false

    text: name
    font.family: "Material Icons"
    font.pixelSize: size
    width: size
    height: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    textFormat: Text.PlainText
    Accessible.ignored: true
    transform: Scale {
        origin.x: icon.width / 2
        xScale: icon.mirrorInRtl && icon.LayoutMirroring.enabled ? -1 : 1
    }
}
