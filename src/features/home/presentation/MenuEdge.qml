import QtQuick
import Orvanta

// A strip along the start edge of the calendar tab that opens the drawer
// when dragged inwards by more than 36 pixels. It takes all pointer input
// inside it. In right-to-left layouts it stands on the right and the drag
// goes leftwards.
MouseArea {
    id: edge
    objectName: "calendarMenuEdge"

    signal openDrawer()
    readonly property real threshold: 36
    property bool opened: false
    property real distance: 0
    property real lastX: 0

    width: 28
    preventStealing: true

    onPressed: (mouse) => {
        opened = false
        distance = 0
        lastX = mouse.x
    }
    onPositionChanged: (mouse) => {
        if (opened) return
        const dx = mouse.x - lastX
        lastX = mouse.x
        distance += LayoutMirroring.enabled ? -dx : dx
    }
    onReleased: {
        if (opened || distance <= threshold) return
        opened = true
        edge.openDrawer()
    }
}
