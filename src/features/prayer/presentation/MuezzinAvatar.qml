import QtQuick
import Orvanta

// A reciter's round picture: a circle in the primary container colour with
// the reciter's initial, covered by the photo (cut to the circle, cropped to
// fill it) once the photo has loaded. A photo that cannot be loaded is
// ignored and the initial stays. Hidden from screen readers.
//
//   MuezzinAvatar { radius: 22; initial: "ف"; photo: "https://…/photo.jpg" }
Item {
    id: avatar

    property string initial
    property string photo
    property real radius: 28
    // True while the photo covers the initial.
    readonly property bool showsPhoto: picture.visible

    implicitWidth: radius * 2
    implicitHeight: radius * 2
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: avatar.radius
        color: Theme.colors.primaryContainer
        Text {
            objectName: "muezzinAvatarInitial"
            anchors.centerIn: parent
            text: avatar.initial
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: Math.round(avatar.radius * 0.8)
            font.weight: Font.DemiBold
            color: Theme.colors.onPrimaryContainer
        }
    }

    // A canvas, not an Image: it cuts the photo to the circle.
    Canvas {
        id: picture
        objectName: "muezzinAvatarPhoto"
        anchors.fill: parent
        property string source: avatar.photo
        property bool loaded: false
        visible: loaded

        function refresh() {
            loaded = source.length > 0 && isImageLoaded(source)
            requestPaint()
        }
        onSourceChanged: {
            if (source.length > 0 && !isImageLoaded(source)) loadImage(source)
            refresh()
        }
        onImageLoaded: refresh()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()

        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            if (!loaded || width <= 0 || height <= 0) return
            const size = ctx.createImageData(source)
            const w = size ? size.width : 0
            const h = size ? size.height : 0
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, Math.min(width, height) / 2, 0, 2 * Math.PI)
            ctx.closePath()
            ctx.clip()
            if (w > 0 && h > 0) {
                // Cover the circle: the largest centred square of the photo.
                const side = Math.min(w, h)
                ctx.drawImage(source, (w - side) / 2, (h - side) / 2, side, side, 0, 0, width, height)
            } else {
                ctx.drawImage(source, 0, 0, width, height)
            }
        }
    }
}
