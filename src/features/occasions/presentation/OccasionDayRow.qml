import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// One day of a month page: the day number and weekday (red on holidays), the
// day in the other calendars, and its entries, over the today, selected or
// mood wash. The whole row is one button that shows the day in the main
// calendar; an occasion opens its details, a personal event its editor.
Item {
    id: row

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

    signal tapped(int index)
    signal occasionTapped(var occasion, string dayKey)
    signal routeRequested(string path)

    readonly property color holidayColor: Theme.dark ? "#FF8A80" : "#D32F2F"
    readonly property real textFactor: Math.min(1.6, Math.max(1.0, Theme.textScale))
    readonly property bool mirrored: LayoutMirroring.enabled

    objectName: "dayRow_" + dayKey
    implicitHeight: Math.max(dateColumn.implicitHeight, textColumn.implicitHeight) + 16

    Accessible.role: Accessible.Button
    Accessible.name: accessibleLabel
    Accessible.selectable: true
    Accessible.selected: isSelected
    Accessible.onPressAction: row.tapped(row.index)

    Rectangle {
        objectName: "dayRowWash"
        anchors.fill: parent
        visible: row.washStops.length === 2
        gradient: Gradient {
            orientation: row.washHorizontal ? Gradient.Horizontal : Gradient.Vertical
            GradientStop {
                position: row.washStops.length === 2
                          ? (row.washHorizontal && row.mirrored ? 1 - row.washStops[0].position : row.washStops[0].position) : 0
                color: row.washStops.length === 2 ? row.washStops[0].color : "transparent"
            }
            GradientStop {
                position: row.washStops.length === 2
                          ? (row.washHorizontal && row.mirrored ? 1 - row.washStops[1].position : row.washStops[1].position) : 1
                color: row.washStops.length === 2 ? row.washStops[1].color : "transparent"
            }
        }
    }

    TapHandler {
        // A row the list has just let go of (its page changed under a tap)
        // is out of the window but may still be offered the release; a tap
        // handler cannot finish a press there.
        enabled: row.Window.window !== null
        onTapped: row.tapped(row.index)
    }

    RowLayout {
        anchors.fill: parent
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        anchors.leftMargin: 12
        anchors.rightMargin: 16
        spacing: 0

        Rectangle {
            objectName: "dayRowRibbon"
            visible: row.ribbonStops.length === 2
            Layout.preferredWidth: 4
            Layout.fillHeight: true
            Layout.topMargin: 4
            Layout.rightMargin: 8
            radius: 2
            gradient: Gradient {
                orientation: row.ribbonHorizontal ? Gradient.Horizontal : Gradient.Vertical
                GradientStop { position: 0; color: row.ribbonStops.length === 2 ? row.ribbonStops[0].color : "transparent" }
                GradientStop { position: 1; color: row.ribbonStops.length === 2 ? row.ribbonStops[1].color : "transparent" }
            }
        }

        ColumnLayout {
            id: dateColumn
            Layout.preferredWidth: 48 * row.textFactor
            Layout.alignment: Qt.AlignTop
            spacing: 0
            Accessible.ignored: true
            Text {
                objectName: "dayRowNumber"
                Layout.fillWidth: true
                text: row.dayNumber
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.text.titleLarge.font.pixelSize
                font.weight: Font.Bold
                lineHeight: 1.1
                color: row.holiday ? row.holidayColor : Theme.colors.onSurface
                horizontalAlignment: Text.AlignHCenter
            }
            Text {
                objectName: "dayRowWeekday"
                Layout.fillWidth: true
                text: row.weekday
                textFormat: Text.PlainText
                font: Theme.text.labelSmall.font
                elide: Text.ElideRight
                maximumLineCount: 1
                color: row.holiday ? row.holidayColor : Theme.colors.onSurfaceVariant
                horizontalAlignment: Text.AlignHCenter
            }
        }

        ColumnLayout {
            id: textColumn
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 2
            Accessible.ignored: row.entries.length === 0
            Text {
                objectName: "dayRowOtherCalendars"
                visible: row.otherCalendars.length > 0
                Layout.fillWidth: true
                // Several calendars side by side read left to right in
                // every language (the mark starts a left-to-right line).
                text: "\u200E" + row.otherCalendars
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.text.labelSmall.font
                color: Theme.colors.onSurfaceVariant
                horizontalAlignment: Text.AlignLeft
            }
            Item { visible: row.entries.length > 0; Layout.preferredHeight: 2 }
            Repeater {
                model: row.entries
                delegate: OccasionEntry {
                    required property var modelData
                    required property int index
                    objectName: "dayEntry_" + index
                    Layout.fillWidth: true
                    entry: modelData
                    onTapped: {
                        if (modelData.kind === "occasion") row.occasionTapped(modelData.occasion, row.dayKey)
                        else if (modelData.kind === "personal") row.routeRequested(modelData.route)
                    }
                }
            }
        }
    }
}
