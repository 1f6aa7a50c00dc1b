import QtQuick
import QtQuick.Controls.Basic
import Orvanta

// The position of what the native player sounds, always left to right; a
// drag seeks when it is released.
Column {
    id: bar
    objectName: "playbackSeekBar"
    readonly property alias seek: seek
    spacing: 0
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    PlaybackSeekModel {
        id: seek
        onMessage: (text) => snackHolder.show(text)
    }

    ThemedSlider {
        id: slider
        objectName: "playbackSlider"
        width: bar.width
        implicitHeight: 32
        from: 0
        to: 1
        enabled: seek.seekable
        value: seek.fraction
        valueText: seek.text
        Accessible.name: Localization.texts.text("playbackPosition")
        onMoved: seek.drag(value)
        onPressedChanged: if (!pressed && seek.dragging) seek.release(value)
    }
    Text {
        objectName: "playbackText"
        width: bar.width
        text: seek.text
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        font: Theme.text.labelSmall.font
        color: Theme.colors.onSurfaceVariant
    }

    // Failures of a seek: the snack bar of the page, when it has one.
    QtObject {
        id: snackHolder
        function show(text) {
            let item = bar.parent
            while (item) {
                for (let i = 0; i < item.children.length; ++i) {
                    if (item.children[i].objectName === "snackBar") {
                        item.children[i].show(text)
                        return
                    }
                }
                item = item.parent
            }
        }
    }
}
