import QtQuick
import Orvanta

// One day of the month card: today's and the selected day's background, the
// mood wash and ribbon, the day number over the other calendars' numbers
// and the dots. Every colour decision comes from the page model; this only
// maps its kinds onto the theme.
Item {
    id: cell

    required property bool blank
    required property string dayKey
    required property string dayText
    required property var otherDays
    required property bool isToday
    required property bool isSelected
    required property bool bold
    required property int background
    required property int numberColor
    // The numbers' colours, readable on this cell's face and wash.
    required property color numberInk
    required property color otherInk
    required property int occasionDot
    required property color occasionDotColor
    required property bool eventDot
    // The day's personal events (maps with id and title), for its menu.
    required property var events
    required property bool hasWash
    required property color washFirst
    required property color washSecond
    required property bool washHorizontal
    required property string ribbonKey
    required property color ribbonFirst
    required property color ribbonSecond
    required property bool ribbonHorizontal
    required property bool ribbonAtBottom
    required property string accessibleLabel
    // The rota's one-letter mark and its theme colour; empty without a shift.
    required property string shiftInitial
    required property string shiftMark

    // The day-number size setting; it scales the number and the rota's letter.
    property real numberScale: 1
    signal tapped(string dayKey)
    signal longPressed(string dayKey, Item cell, var events)

    objectName: blank ? "" : "day_" + dayKey
    readonly property bool rtl: LayoutMirroring.enabled
    readonly property color holidayColor: Theme.dark ? "#FF8A80" : "#D32F2F"

    Accessible.role: Accessible.Button
    Accessible.name: accessibleLabel
    Accessible.selectable: true
    Accessible.selected: isSelected
    Accessible.ignored: blank

    Rectangle {
        id: face
        objectName: "dayFace"
        visible: !cell.blank
        anchors.fill: parent
        anchors.margins: 2
        radius: 14
        clip: true
        color: cell.background === 1 ? Theme.colors.primary
             : cell.background === 2 ? Theme.colors.primaryContainer : "transparent"
        border.width: cell.isSelected && !cell.isToday ? 1.5 : 0
        border.color: Theme.colors.primary
        Behavior on color { ColorAnimation { duration: 200 } }

        Rectangle {
            objectName: "dayWash"
            anchors.fill: parent
            radius: parent.radius
            visible: cell.hasWash
            gradient: Gradient {
                orientation: cell.washHorizontal ? Gradient.Horizontal : Gradient.Vertical
                // Start to end follows the reading direction.
                GradientStop { position: 0; color: cell.washHorizontal && cell.rtl ? cell.washSecond : cell.washFirst }
                GradientStop { position: 1; color: cell.washHorizontal && cell.rtl ? cell.washFirst : cell.washSecond }
            }
        }

        Rectangle {
            objectName: cell.ribbonKey
            visible: cell.ribbonKey.length > 0
            x: 0
            width: parent.width
            height: 3
            y: cell.ribbonAtBottom ? parent.height - height : 0
            gradient: Gradient {
                orientation: cell.ribbonHorizontal ? Gradient.Horizontal : Gradient.Vertical
                GradientStop { position: 0; color: cell.ribbonFirst }
                GradientStop { position: 1; color: cell.ribbonSecond }
            }
        }

        Column {
            anchors.fill: parent
            anchors.topMargin: 3
            readonly property real rowsHeight: height - 6 - anchors.topMargin

            // Letter, number and an empty slot in the reading direction (the
            // letter on the right in Persian and Arabic); the Persian night
            // mark is wider. The letter and the
            // number shrink to fit their box only when they overflow it at
            // full size (a fitting text keeps its size either way): fitting
            // always searches through the sizes again on every change of the
            // box, and the boxes of a new page change several times as it
            // is laid out.
            Item {
                id: numberRow
                readonly property bool hasShift: cell.shiftInitial.length > 0
                readonly property bool wide: cell.shiftInitial === "\u0634"
                readonly property real unit: width / (wide ? 11 : 6)
                width: parent.width
                height: cell.otherDays.length > 0 ? parent.rowsHeight * 0.6 : parent.rowsHeight
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true

                Text {
                    id: shiftLetter
                    objectName: "dayShift"
                    visible: numberRow.hasShift
                    x: cell.rtl ? numberRow.width - width : 0
                    width: numberRow.hasShift ? numberRow.unit * (numberRow.wide ? 2 : 1) : 0
                    height: parent.height
                    text: cell.shiftInitial
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.family: Theme.fontFamily
                    font.pixelSize: (numberRow.wide ? 11 : 10) * cell.numberScale
                    font.weight: Font.Bold
                    fontSizeMode: width > 0 && height > 0 && (implicitWidth > width || implicitHeight > height) ? Text.Fit : Text.FixedSize
                    minimumPixelSize: 6
                    lineHeight: 1.0
                    color: cell.isToday ? Theme.colors.onPrimary
                                        : (cell.shiftMark.length > 0 ? Theme.colors[cell.shiftMark] : Theme.colors.onSurface)
                }
                Text {
                    objectName: "dayNumber"
                    x: cell.rtl ? numberRow.width - shiftLetter.width - width : shiftLetter.width
                    width: numberRow.hasShift ? numberRow.unit * (numberRow.wide ? 7 : 4) : parent.width
                    height: parent.height
                    text: cell.dayText
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.family: Theme.fontFamily
                    font.pixelSize: ((Theme.text.titleMedium.font.pixelSize > 0 ? Theme.text.titleMedium.font.pixelSize : 16) + 3) * cell.numberScale
                    font.weight: cell.bold ? Font.Bold : Font.Medium
                    fontSizeMode: width > 0 && height > 0 && (implicitWidth > width || implicitHeight > height) ? Text.Fit : Text.FixedSize
                    minimumPixelSize: 8
                    lineHeight: 1.1
                    color: cell.numberInk
                }
            }
            Item {
                visible: cell.otherDays.length > 0
                width: parent.width
                height: parent.rowsHeight * 0.4
                // The other calendars' numbers read left to right in every language.
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true
                Text {
                    objectName: "otherDay0"
                    anchors.left: parent.left
                    anchors.leftMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    visible: cell.otherDays.length > 1
                    text: cell.otherDays.length > 0 ? cell.otherDays[0] : ""
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 10
                    lineHeight: 1.1
                    color: cell.otherInk
                }
                Text {
                    objectName: "otherDay1"
                    anchors.right: cell.otherDays.length > 1 ? parent.right : undefined
                    anchors.horizontalCenter: cell.otherDays.length > 1 ? undefined : parent.horizontalCenter
                    anchors.rightMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    text: cell.otherDays.length > 1 ? cell.otherDays[1] : cell.otherDays.length > 0 ? cell.otherDays[0] : ""
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 10
                    lineHeight: 1.1
                    color: cell.otherInk
                }
            }
            Row {
                height: 6
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 3
                Rectangle {
                    objectName: cell.occasionDot === 1 ? "calendar_scorpio_dot" : "calendar_occasion_dot"
                    visible: cell.occasionDot !== 0
                    width: 5; height: 5; radius: 2.5
                    color: [ "transparent", cell.occasionDotColor, Theme.colors.onPrimary, cell.occasionDotColor,
                             cell.occasionDotColor, Theme.colors.primary, cell.holidayColor ][cell.occasionDot]
                }
                Rectangle {
                    objectName: "calendar_event_dot"
                    visible: cell.eventDot
                    width: 5; height: 5; radius: 2.5
                    color: "transparent"
                    border.width: 1.2
                    border.color: cell.isToday ? Theme.colors.onPrimary : Theme.colors.tertiary
                }
            }
        }
    }

    TapHandler {
        enabled: !cell.blank
        onTapped: cell.tapped(cell.dayKey)
        onLongPressed: cell.longPressed(cell.dayKey, cell, cell.events)
    }
}
