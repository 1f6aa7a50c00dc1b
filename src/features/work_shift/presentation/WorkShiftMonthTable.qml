import QtQuick
import QtQuick.Controls.Basic
import Orvanta

// One month page of the work-shift table: the cycle summary, then a row per
// day with its date, weekday, second calendar and shift. Fridays and
// holidays get the holiday border and colours, today the primary ones.
ListView {
    id: table

    required property int page
    required property int system
    required property var summary
    property bool summaryExpanded: false

    readonly property color holidayColor: Theme.dark ? "#FF8A80" : "#D32F2F"

    function withAlpha(c, a) { return Qt.rgba(c.r, c.g, c.b, a) }
    function blend(over, under, a) {
        return Qt.rgba(over.r * a + under.r * (1 - a), over.g * a + under.g * (1 - a),
                       over.b * a + under.b * (1 - a), 1)
    }

    objectName: "workShiftMonth-" + page
    clip: true
    spacing: 4
    topMargin: 12
    bottomMargin: 12
    leftMargin: 12
    rightMargin: 12
    boundsBehavior: Flickable.StopAtBounds
    // Rows are made as they come into view, never ahead in the background:
    // the pager drops a month page as soon as it leaves, and rows still being
    // made then would be abandoned half made.
    cacheBuffer: 0
    model: WorkShiftMonthModel { id: month; page: table.page; system: table.system; dark: Theme.dark }

    // Until the user scrolls, the page shows its start.
    property bool scrolled: false
    onMovementStarted: scrolled = true
    // Moving the list while it lays out its header would re-enter that
    // layout: the move waits for the next turn of the event loop.
    Timer {
        id: showTop
        interval: 0
        onTriggered: if (!table.scrolled) table.positionViewAtBeginning()
    }

    header: Item {
        width: table.width - table.leftMargin - table.rightMargin
        height: summaryBox.height + 4
        // The summary knows its height only once its chips are measured, after
        // the list has laid out: the list would keep the header's old top and
        // cut the chips off.
        onHeightChanged: if (!table.scrolled) showTop.restart()

        Column {
            id: summaryBox
            width: parent.width
            readonly property bool folded: table.summary.length >= 5

            // With five runs or more the chips fold under a tile.
            Rectangle {
                objectName: "workShiftSummaryTile"
                visible: summaryBox.folded
                width: parent.width
                height: visible ? Math.max(48, tileTitle.implicitHeight + 24) : 0
                radius: 14
                color: tileArea.containsMouse ? Theme.colors.surfaceContainerHigh : "transparent"
                Accessible.role: Accessible.Button
                Accessible.name: tileTitle.text

                Text {
                    id: tileTitle
                    anchors.left: parent.left
                    anchors.right: arrow.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: Localization.texts.text("workShiftPattern")
                    textFormat: Text.PlainText
                    font: Theme.text.titleSmall.font
                    color: Theme.colors.onSurface
                    horizontalAlignment: Text.AlignLeft
                }
                AppIcon {
                    id: arrow
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    name: table.summaryExpanded ? "expand_less" : "expand_more"
                    color: Theme.colors.onSurfaceVariant
                }
                MouseArea {
                    id: tileArea
                    objectName: "workShiftSummaryToggle"
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: table.summaryExpanded = !table.summaryExpanded
                }
            }

            WorkShiftSummaryChips {
                objectName: "workShiftSummaryChips"
                visible: !summaryBox.folded || table.summaryExpanded
                width: parent.width
                height: visible ? implicitHeight : 0
                topPadding: summaryBox.folded ? 0 : 4
                bottomPadding: 4
                runs: table.summary
            }
        }
    }

    delegate: Rectangle {
        id: row
        required property string rowKey
        required property string dayText
        required property string title
        required property string subtitle
        required property int kind
        required property string chipLabel
        required property color shiftBackground
        required property color shiftForeground
        required property bool holiday
        required property bool today

        objectName: rowKey
        width: table.width - table.leftMargin - table.rightMargin
        height: Math.max(64, texts.implicitHeight + 20)
        radius: 14
        color: kind >= 0 ? table.blend(shiftBackground, Theme.colors.surfaceContainerLow, 0.5)
                         : Theme.colors.surfaceContainerLow
        border.width: holiday ? 1.4 : 1
        border.color: holiday ? table.withAlpha(table.holidayColor, 0.75)
                              : today ? table.withAlpha(Theme.colors.primary, 0.4)
                                      : kind >= 0 ? table.withAlpha(shiftForeground, 0.24)
                                                  : Theme.colors.outlineVariant
        Accessible.role: Accessible.ListItem
        Accessible.name: title + ", " + subtitle + (chipLabel.length > 0 ? ", " + chipLabel : "")

        Rectangle {
            id: lead
            objectName: "dayBox"
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            radius: 8
            color: row.today ? Theme.colors.primary : Theme.colors.surfaceContainerHighest
            Text {
                anchors.centerIn: parent
                text: row.dayText
                textFormat: Text.PlainText
                font.family: Theme.text.titleMedium.font.family
                font.pixelSize: Theme.text.titleMedium.font.pixelSize
                font.weight: Font.Bold
                color: row.today ? Theme.colors.onPrimary : row.holiday ? table.holidayColor : Theme.colors.onSurface
            }
        }

        Column {
            id: texts
            anchors.left: lead.right
            anchors.leftMargin: 16
            anchors.right: chip.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                objectName: "rowTitle"
                width: parent.width
                text: row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: Theme.text.bodyLarge.font.family
                font.pixelSize: Theme.text.bodyLarge.font.pixelSize
                font.weight: row.today ? Font.Bold : Font.Normal
                color: row.holiday ? table.holidayColor : Theme.colors.onSurface
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                objectName: "rowSubtitle"
                width: parent.width
                text: row.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.text.bodySmall.font
                color: Theme.colors.onSurfaceVariant
                horizontalAlignment: Text.AlignLeft
            }
        }

        WorkShiftChip {
            id: chip
            objectName: "rowChip"
            visible: row.kind >= 0
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            kind: Math.max(0, row.kind)
            label: row.chipLabel
        }
    }
}
