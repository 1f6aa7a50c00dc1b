import QtQuick
import QtQuick.Layouts
import Orvanta

// A time of day on two wheels, hour (0..23) and minute (0..59), always hour
// on the left, as clocks are read in every language here. Like the wheel,
// it reads hour and minute once, when created.
//
//   ClockWheelPicker {
//       hour: 7; minute: 30
//       formatNumber: function (n) { return formatter.number(n) }
//       onValueChosen: function (h, m) { ... }
//   }
Item {
    id: clock

    property int hour: 0
    property int minute: 0
    // The digits of the caller's calendar; Latin digits when not given.
    property var formatNumber: function (n) { return String(n) }

    signal valueChosen(int hour, int minute)

    readonly property int currentHour: hourWheel.currentValue
    readonly property int currentMinute: minuteWheel.currentValue

    // Two characters, padded on the left with the caller's own zero.
    function twoDigits(n) {
        const text = String(formatNumber(n))
        return text.length >= 2 ? text : String(formatNumber(0)) + text
    }

    implicitWidth: 280
    implicitHeight: row.implicitHeight

    RowLayout {
        id: row
        objectName: "clockWheelRow"
        anchors.fill: parent
        spacing: 8
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true

        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            spacing: 4
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: Localization.texts.text("clockHour")
                textFormat: Text.PlainText
                font: Theme.text.labelLarge.font
                color: Theme.colors.onSurfaceVariant
            }
            WheelNumberPicker {
                id: hourWheel
                objectName: "clockHourWheel"
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
                value: clock.hour
                min: 0
                max: 23
                itemExtent: 42
                visibleItemCount: 3
                labelBuilder: clock.twoDigits
                onValueChosen: function (v) { clock.valueChosen(v, minuteWheel.currentValue) }
            }
        }

        Text {
            Layout.alignment: Qt.AlignBottom
            Layout.bottomMargin: hourWheel.height / 2 - height / 2
            text: ":"
            textFormat: Text.PlainText
            font: Theme.text.headlineSmall.font
            color: Theme.colors.onSurface
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            spacing: 4
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: Localization.texts.text("clockMinute")
                textFormat: Text.PlainText
                font: Theme.text.labelLarge.font
                color: Theme.colors.onSurfaceVariant
            }
            WheelNumberPicker {
                id: minuteWheel
                objectName: "clockMinuteWheel"
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
                value: clock.minute
                min: 0
                max: 59
                itemExtent: 42
                visibleItemCount: 3
                labelBuilder: clock.twoDigits
                onValueChosen: function (v) { clock.valueChosen(hourWheel.currentValue, v) }
            }
        }
    }
}
