import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// The search results: this year's occasions whose title holds the query
// (and, when shown, personal events), by day, built one row at a time as
// they scroll into view; "No matching entries." when there is none.
Item {
    id: results

    property bool active: false
    property int system: 0
    property string query
    property int filter: 0
    property bool showPersonal: false
    readonly property alias model: search
    readonly property alias list: list

    signal occasionTapped(var occasion, string dayKey)
    signal routeRequested(string path)

    OccasionSearchModel {
        id: search
        active: results.active
        system: results.system
        query: results.query
        filter: results.filter
        showPersonal: results.showPersonal
        dark: Theme.dark
        // A new query, filter or flag starts the list from the top (a closed
        // search has nothing to show: it starts from the top when it opens).
        onInputsChanged: if (active) list.positionViewAtBeginning()
    }

    ListView {
        id: list
        objectName: "occasionResultsList"
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        visible: search.count > 0
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: search
        // Rows are made as they come into view, never ahead in the
        // background: every query resets the results, and rows still being
        // made for the old ones are then cancelled by indexes they no longer
        // have.
        cacheBuffer: 0
        header: Item { width: 1; height: 8 }
        footer: Item { width: 1; height: 8 }
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        // Dragging the list puts the keyboard away.
        onMovementStarted: if (results.Window.activeFocusItem) results.Window.activeFocusItem.focus = false
        delegate: Column {
            id: item
            required property int index
            required property string kind
            required property string dayKey
            required property string dateLabel
            required property string title
            required property bool followed
            required property var entry
            width: list.width
            objectName: "occasionResult_" + index
            Rectangle {
                visible: item.index > 0
                width: parent.width
                height: 1
                color: Theme.colors.outlineVariant
                opacity: 0.5
            }
            // An occasion: a list row with its follow mark, title and day.
            Item {
                visible: item.kind === "occasion"
                width: parent.width
                height: visible ? Math.max(56, occasionColumn.implicitHeight + 16) : 0
                Accessible.role: Accessible.Button
                Accessible.name: item.title + "\u060C " + item.dateLabel
                Accessible.onPressAction: results.occasionTapped(item.entry.occasion, item.dayKey)
                Rectangle {
                    anchors.fill: parent
                    color: Theme.colors.onSurface
                    opacity: resultTap.pressed ? 0.1 : resultHover.hovered ? 0.04 : 0
                }
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    spacing: 16
                    AppIcon {
                        objectName: "resultIcon"
                        name: item.followed ? "bookmark" : "event_note"
                        color: item.followed ? Theme.colors.primary : Theme.colors.onSurfaceVariant
                        Layout.alignment: Qt.AlignVCenter
                    }
                    ColumnLayout {
                        id: occasionColumn
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignVCenter
                        spacing: 2
                        OccasionTitleView {
                            Layout.fillWidth: true
                            text: item.title
                            hasFill: item.kind === "occasion" && item.entry.look.hasFill === true
                            fill: hasFill ? item.entry.look.fill : "transparent"
                            textColor: item.kind === "occasion" ? item.entry.look.textColor : Theme.colors.onSurface
                            bold: item.kind === "occasion" && item.entry.look.bold === true
                            moodIcon: item.kind === "occasion" ? item.entry.look.moodIcon : ""
                            moodTooltip: item.kind === "occasion" ? item.entry.look.moodTooltip : ""
                            iconColor: item.kind === "occasion" ? item.entry.look.iconColor : Theme.colors.onSurface
                        }
                        Text {
                            Layout.fillWidth: true
                            text: item.dateLabel
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: Theme.text.bodySmall.font
                            color: Theme.colors.onSurfaceVariant
                            horizontalAlignment: Text.AlignLeft
                        }
                    }
                }
                HoverHandler { id: resultHover }
                TapHandler {
                    id: resultTap
                    onTapped: results.occasionTapped(item.entry.occasion, item.dayKey)
                }
            }
            // A personal event: its entry with the day as description.
            OccasionEntry {
                visible: item.kind === "personal"
                width: parent.width
                height: visible ? implicitHeight + 8 : 0
                entry: item.entry
                descriptionOverride: item.dateLabel
                onTapped: results.routeRequested(item.entry.route)
            }
        }
    }

    Text {
        objectName: "occasionResultsEmpty"
        visible: search.count === 0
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
