import QtQuick

// The outlined bedtime moon of the "off" kind. The icon font has this moon
// only filled, the same shape as the night shift's crescent, so it is drawn
// here as an outline: a disc with a smaller disc cut out towards its upper
// right, stroked along the crescent's edge.
//
//   WorkShiftRestIcon { size: 16; color: chip.foregroundColor }
Canvas {
    id: icon

    property real size: 24
    property color color: "black"

    width: size
    height: size
    Accessible.ignored: true
    antialiasing: true

    onColorChanged: requestPaint()
    onSizeChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const s = Math.min(width, height)
        const stroke = Math.max(1.25, s / 12)
        // The moon's disc, and the disc that cuts it, along the cut's axis.
        const outer = s * 0.42 - stroke / 2
        const inner = outer * 0.78
        const distance = outer * 0.78
        const x = (outer * outer - inner * inner + distance * distance) / (2 * distance)
        const y = Math.sqrt(Math.max(0, outer * outer - x * x))
        const outerAngle = Math.atan2(y, x)
        const innerAngle = Math.atan2(y, x - distance)

        ctx.translate(width / 2, height / 2)
        ctx.rotate(-Math.PI / 4)
        ctx.beginPath()
        ctx.arc(0, 0, outer, outerAngle, 2 * Math.PI - outerAngle, false)
        ctx.arc(distance, 0, inner, -innerAngle, innerAngle, true)
        ctx.closePath()
        ctx.lineWidth = stroke
        ctx.lineJoin = "round"
        ctx.strokeStyle = icon.color
        ctx.stroke()
    }
}
