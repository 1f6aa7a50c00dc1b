import QtQuick
import Orvanta

// The cycle's start date as three wheels (year, month, day) in the primary
// calendar. It shows the stored start date, or today while there is none,
// and reports each date the user turns to; seeding never reports. The year
// wheel starts 30 years before the seeded year and always reaches 30 years
// past the selected one, within the years every calendar can convert; the
// day wheel is rebuilt for each month and keeps the day within its length.
//
//   WorkShiftStartDateWheel { rota: rota }   // a WorkShiftSettingsModel
Item {
    id: wheel

    required property var rota

    property int year: 1
    property int month: 1
    property int day: 1
    property int yearMin: 1
    // Bumped by each seeding, so that the wheels are made anew.
    property int generation: 0

    readonly property int yearMax: Math.min(rota.yearHighest, year + 30)
    readonly property real rowHeight: 36

    function seed() {
        const date = rota.wheelSeed()
        if (date.year === undefined) return  // not attached to a scope yet
        year = date.year
        month = date.month
        day = date.day
        yearMin = Math.max(rota.yearLowest, year - 30)
        generation++
    }
    function internalIso() { return rota.isoOf(year, month, day) }
    function clampDay() {
        const length = rota.monthLength(year, month)
        if (day > length) day = length
    }
    function emitDate() {
        rota.setStartDate(year, month, day)
        // A month outside the range was stored as the range's nearest end:
        // show that.
        if (!rota.inRange(year, month)) Qt.callLater(seed)  // after the wheel that reported is done
    }

    implicitHeight: 108 + 16
    implicitWidth: 320

    Component.onCompleted: seed()
    Connections {
        target: wheel.rota
        // A stored date that differs from the wheel's own (a restore, another
        // view) seeds it again; no stored date changes nothing.
        function onChanged() {
            if (wheel.rota.hasStartDate && wheel.rota.startDateIso !== wheel.internalIso()) Qt.callLater(wheel.seed)
        }
    }

    Rectangle {
        id: frame
        anchors.left: parent.left
        anchors.right: arrows.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        height: 108 + 16
        radius: 14
        color: Theme.colors.surfaceContainerLow
        border.width: 1
        border.color: Theme.colors.outlineVariant

        Row {
            id: wheels
            anchors.fill: parent
            anchors.margins: 8
            spacing: 4
            readonly property real columnWidth: (width - 2 * spacing) / 3

            Repeater {
                model: [wheel.generation]
                WheelNumberPicker {
                    objectName: "shift-year-wheel"
                    width: wheels.columnWidth
                    height: 108
                    itemExtent: wheel.rowHeight
                    visibleItemCount: 3
                    value: wheel.year
                    min: wheel.yearMin
                    max: wheel.yearMax
                    labelBuilder: function (n) { return wheel.rota.numberLabel(n) }
                    onValueChosen: function (v) {
                        wheel.year = v
                        wheel.clampDay()
                        wheel.emitDate()
                    }
                }
            }
            Repeater {
                model: [wheel.generation]
                WheelNumberPicker {
                    objectName: "shift-month-wheel"
                    width: wheels.columnWidth
                    height: 108
                    itemExtent: wheel.rowHeight
                    visibleItemCount: 3
                    value: wheel.month
                    min: 1
                    max: 12
                    labelBuilder: function (n) { return wheel.rota.monthNames[n - 1] || "" }
                    onValueChosen: function (v) {
                        wheel.month = v
                        wheel.clampDay()
                        wheel.emitDate()
                    }
                }
            }
            Repeater {
                // A new wheel for every month (and seeding), so its length
                // always fits the month.
                model: ["shift-day-wheel-" + wheel.year + "-" + wheel.month + "-" + wheel.generation]
                WheelNumberPicker {
                    required property string modelData
                    objectName: modelData.substring(0, modelData.lastIndexOf("-"))
                    width: wheels.columnWidth
                    height: 108
                    itemExtent: wheel.rowHeight
                    visibleItemCount: 3
                    value: wheel.day
                    min: 1
                    max: wheel.rota.monthLength(wheel.year, wheel.month)
                    labelBuilder: function (n) { return wheel.rota.numberLabel(n) }
                    onValueChosen: function (v) {
                        wheel.day = v
                        wheel.emitDate()
                    }
                }
            }
        }
    }

    AppIcon {
        id: arrows
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        name: "unfold_more"
        size: 20
        color: Theme.colors.onSurfaceVariant
        Accessible.ignored: true
    }
}
