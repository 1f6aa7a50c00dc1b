import QtQuick
import Orvanta

// A vertical wheel of the integers min..max. It reads `value` once, when it
// is created, and then keeps its own current value; each newly selected
// value is announced with valueChosen.
//
//   WheelNumberPicker {
//       value: 5; min: 0; max: 59
//       labelBuilder: function (n) { return Localization.texts.integer(n) }
//       onValueChosen: function (v) { minutes = v }
//   }
Item {
    id: picker

    property int value: 0
    property int min: 0
    property int max: 0
    property var labelBuilder: function (n) { return String(n) }
    property real itemExtent: 52
    property int visibleItemCount: 5
    // The height the row rule measures against: the window's, unless set.
    property real screenHeight: Window.height > 0 ? Window.height : Screen.height

    signal valueChosen(int value)

    readonly property int currentValue: d.current
    // The text scale grows the rows, but never beyond 1.6 times.
    readonly property real textFactor: Math.min(1.6, Math.max(1.0, Theme.textScale))
    readonly property real rowHeight: itemExtent * textFactor
    readonly property int visibleRows: {
        let fit = Math.floor(screenHeight * 0.45 / rowHeight)
        if (fit % 2 === 0) fit -= 1  // keep the selected row in the middle
        return Math.max(3, Math.min(99, Math.min(visibleItemCount, fit)))
    }

    // What assistive technologies get: one node with a value that can be
    // increased and decreased.
    readonly property string accessibleValue: label(d.current)
    readonly property bool canIncrease: d.current < max
    readonly property bool canDecrease: d.current > min
    readonly property string increasedValue: canIncrease ? label(d.current + 1) : ""
    readonly property string decreasedValue: canDecrease ? label(d.current - 1) : ""

    function label(n) { return labelBuilder ? String(labelBuilder(n)) : String(n) }

    // Moves the wheel to v (clamped) over 200 ms; the choice follows.
    function select(v) {
        const target = Math.max(min, Math.min(max, Math.round(v)))
        wheel.currentIndex = target - min
        d.settle()
    }
    function increase() { if (canIncrease) select(d.current + 1) }
    function decrease() { if (canDecrease) select(d.current - 1) }

    implicitWidth: 160
    implicitHeight: visibleRows * rowHeight
    clip: true
    activeFocusOnTab: true

    Accessible.role: Accessible.SpinBox
    Accessible.focusable: true
    Accessible.description: accessibleValue
    Accessible.onIncreaseAction: increase()
    Accessible.onDecreaseAction: decrease()
    Keys.onUpPressed: decrease()
    Keys.onDownPressed: increase()

    QtObject {
        id: d
        property int current: 0
        property bool ready: false

        // A new range resets the list to its first row; put the chosen value
        // back once that has happened (clamped into the range, which is then
        // announced), ignoring the rows the reset passes through.
        function rangeChanged() {
            if (!ready) return
            ready = false
            Qt.callLater(restore)
        }
        function restore() {
            const clamped = Math.max(picker.min, Math.min(picker.max, current))
            wheel.currentIndex = clamped - picker.min
            wheel.positionViewAtIndex(wheel.currentIndex, ListView.Center)
            ready = true
            if (clamped !== current) {
                current = clamped
                picker.valueChosen(clamped)
            }
        }

        // The wheel has come to rest (or been moved by code): its row is the
        // new value.
        function settle() {
            if (!ready) return
            const v = picker.min + wheel.currentIndex
            if (v === current || wheel.currentIndex < 0) return
            current = v
            picker.valueChosen(v)
        }
    }

    Component.onCompleted: {
        d.current = Math.max(min, Math.min(max, value))
        wheel.currentIndex = d.current - min
        wheel.positionViewAtIndex(wheel.currentIndex, ListView.Center)
        d.ready = true
    }
    onMinChanged: d.rangeChanged()
    onMaxChanged: d.rangeChanged()

    // The band that marks the selected row; pointer input passes through.
    Rectangle {
        objectName: "wheelSelectionBand"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        height: picker.rowHeight
        radius: 14
        color: Theme.colors.primary
    }

    ListView {
        id: wheel
        objectName: "wheelList"
        anchors.fill: parent
        model: Math.max(0, picker.max - picker.min + 1)
        snapMode: ListView.SnapToItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        preferredHighlightBegin: (height - picker.rowHeight) / 2
        preferredHighlightEnd: (height + picker.rowHeight) / 2
        highlightMoveDuration: 200
        highlightMoveVelocity: -1
        boundsBehavior: Flickable.StopAtBounds
        interactive: picker.max > picker.min
        // Rows are made as they come into view, never ahead in the
        // background: a wheel is often replaced right after it is made (a new
        // month, a new range), and rows still being made then are abandoned.
        cacheBuffer: 0
        Accessible.ignored: true

        onMovementEnded: d.settle()
        onCurrentIndexChanged: if (!moving && !dragging && !flicking) d.settle()

        delegate: Item {
            id: row
            required property int index
            readonly property bool selected: ListView.isCurrentItem
            width: ListView.view.width
            height: picker.rowHeight
            opacity: selected ? 1 : 0.45

            Text {
                objectName: "wheelRowLabel"
                anchors.centerIn: parent
                text: picker.label(picker.min + row.index)
                textFormat: Text.PlainText
                font.family: row.selected ? Theme.text.headlineSmall.font.family : Theme.text.titleLarge.font.family
                font.pixelSize: row.selected ? Theme.text.headlineSmall.font.pixelSize
                                             : Theme.text.titleLarge.font.pixelSize
                font.weight: row.selected ? Font.Bold : Font.Normal
                color: row.selected ? Theme.colors.onPrimary : Theme.colors.onSurface
            }

            MouseArea {
                anchors.fill: parent
                onClicked: picker.select(picker.min + row.index)
            }
        }
    }
}
