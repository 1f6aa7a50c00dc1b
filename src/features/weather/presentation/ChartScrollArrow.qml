import QtQuick
import QtQuick.Controls.Basic
import Orvanta

// The button in a forecast card's header: forward by most of a view, or back
// to the start within 4 of the end. Nothing shows when the strip fits.
ToolButton {
    id: arrow

    required property Flickable strip
    property string forwardLabel: Localization.texts.text("weatherScrollForward")
    property string backLabel: Localization.texts.text("weatherScrollBack")

    readonly property real maxExtent: Math.max(0, strip.contentWidth - strip.width)
    readonly property bool scrollable: maxExtent > 0
    readonly property bool rightToLeft: Localization.rightToLeft
    // The strip's offset from its start side (right to left, the start is
    // at the right end of the content).
    readonly property real offset: rightToLeft ? maxExtent - (strip.contentX - strip.originX)
                                               : strip.contentX - strip.originX
    readonly property bool atEnd: offset >= maxExtent - 4

    objectName: "chartScrollArrow"
    visible: scrollable
    implicitWidth: scrollable ? 40 : 0
    implicitHeight: scrollable ? 40 : 0
    hoverEnabled: true
    Accessible.name: atEnd ? backLabel : forwardLabel
    ToolTip.visible: hovered
    ToolTip.text: Accessible.name
    ToolTip.delay: 500

    contentItem: AppIcon {
        name: arrow.atEnd ? "first_page" : "arrow_forward"
        size: 22
        mirrorInRightToLeft: true
        color: Theme.colors.onPrimaryContainer
    }
    background: Rectangle {
        radius: width / 2
        color: Theme.colors.primaryContainer
        opacity: arrow.down ? 0.8 : 1
    }

    NumberAnimation {
        id: scroll
        target: arrow.strip
        property: "contentX"
        duration: 320
        easing.type: Easing.OutCubic
    }
    onClicked: {
        const target = atEnd ? 0 : Math.min(offset + 0.8 * strip.width, maxExtent)
        scroll.stop()
        scroll.to = strip.originX + (rightToLeft ? maxExtent - target : target)
        scroll.start()
    }
}
