import QtQuick
import QtQuick.Controls.Basic
import Orvanta

// One month page of the occasions screen: a row per listed day with thin
// dividers, or "No matching entries." when the filter leaves none.
Item {
    id: table

    property int serial: -1
    property int system: 0
    property int filter: 0
    property bool showPersonal: false
    readonly property alias model: rows
    readonly property alias list: list

    signal occasionTapped(var occasion, string dayKey)
    signal routeRequested(string path)

    MonthOccasionsTableModel {
        id: rows
        serial: table.serial
        system: table.system
        filter: table.filter
        showPersonal: table.showPersonal
        dark: Theme.dark
    }

    ListView {
        id: list
        objectName: "occasionsTableList"
        anchors.fill: parent
        visible: !rows.empty
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: rows
        // Rows are made as they come into view, never ahead in the
        // background: a filter resets the rows, and rows still being made
        // for the old set are then cancelled by indexes it no longer has.
        cacheBuffer: 0
        footer: Item { width: 1; height: 16 }
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        delegate: Column {
            id: wrapper
            required property int index
            required property string dayKey
            required property string dayNumber
            required property string weekday
            required property string otherCalendars
            required property bool isSelected
            required property bool holiday
            required property var washStops
            required property bool washHorizontal
            required property var ribbonStops
            required property bool ribbonHorizontal
            required property var entries
            required property string accessibleLabel
            width: list.width
            Rectangle {
                visible: wrapper.index > 0
                width: parent.width
                height: 1
                color: Theme.colors.outlineVariant
                opacity: 0.5
            }
            OccasionDayRow {
                width: parent.width
                index: wrapper.index
                dayKey: wrapper.dayKey
                dayNumber: wrapper.dayNumber
                weekday: wrapper.weekday
                otherCalendars: wrapper.otherCalendars
                isSelected: wrapper.isSelected
                holiday: wrapper.holiday
                washStops: wrapper.washStops
                washHorizontal: wrapper.washHorizontal
                ribbonStops: wrapper.ribbonStops
                ribbonHorizontal: wrapper.ribbonHorizontal
                entries: wrapper.entries
                accessibleLabel: wrapper.accessibleLabel
                onTapped: (i) => rows.selectDay(i)
                onOccasionTapped: (occasion, key) => table.occasionTapped(occasion, key)
                onRouteRequested: (path) => table.routeRequested(path)
            }
        }
    }

    Text {
        objectName: "occasionsTableEmpty"
        visible: rows.empty
        anchors.centerIn: parent
        width: parent.width - 32
        text: Localization.texts.text("occasionsNoResults")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font: Theme.text.bodyLarge.font
        color: Theme.colors.onSurfaceVariant
    }
}
