import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// The calendar tab: the prayer times card, the two shortcut buttons, the
// month and today cards (side by side from 1024 wide, 3 : 2) and the sync
// line, in a list that can always be pulled to refresh the occasions.
Flickable {
    id: tab
    objectName: "calendarTab"

    required property HomeScreenModel home
    signal openRoute(string path, var extra)
    signal message(string text)
    signal occasionsRequested()

    readonly property bool wide: width >= 1024
    readonly property real padding: width >= 1024 ? 32 : width >= 600 ? 24 : 16
    readonly property real maxContent: wide ? 1200 : 840
    readonly property real contentW: Math.min(width - 2 * padding, maxContent)
    readonly property real pullThreshold: 64
    // The month pages hold the pointer: horizontal drags are theirs.
    readonly property bool holdsHorizontalDrag: monthCard.pagerHeld

    contentWidth: width
    contentHeight: Math.max(column.implicitHeight + 2 * padding, height + 1)
    boundsBehavior: Flickable.DragOverBounds
    flickableDirection: Flickable.VerticalFlick
    clip: true

    onDraggingChanged: {
        if (!dragging && contentY < -pullThreshold && !home.refreshing) home.pullToRefresh()
    }

    BusyIndicator {
        objectName: "homeRefreshSpinner"
        visible: tab.home.refreshing
        running: visible
        width: 36
        height: 36
        x: (tab.width - width) / 2
        y: Math.max(4, -tab.contentY - height - 4)
        z: 2
    }

    ColumnLayout {
        id: column
        x: (tab.width - tab.contentW) / 2
        y: tab.padding
        width: tab.contentW
        spacing: 0

        PrayerTimesCard {
            objectName: "homePrayerCard"
            visible: tab.home.showPrayerCard
            Layout.fillWidth: true
            onOpenRoute: (path, extra) => tab.openRoute(path, extra)
        }
        Item { visible: tab.home.showPrayerCard; implicitHeight: 12 }

        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            FilledButton {
                objectName: "month-occasions"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                iconName: "event_note"
                text: Localization.texts.text("homeOccasions")
                onClicked: tab.occasionsRequested()
            }
            FilledButton {
                objectName: "month-prayer-times-top"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                iconName: "schedule"
                text: Localization.texts.text("homePrayerTable")
                onClicked: tab.openRoute("/prayer-times/monthly", false)
            }
        }
        Item { implicitHeight: 12 }

        GridLayout {
            id: cards
            objectName: "homeCards"
            Layout.fillWidth: true
            columns: tab.wide ? 2 : 1
            columnSpacing: 16
            rowSpacing: 16
            MonthCalendarCard {
                id: monthCard
                objectName: "homeMonthCard"
                Layout.preferredWidth: tab.wide ? (tab.contentW - 16) * 3 / 5 : tab.contentW
                Layout.alignment: Qt.AlignTop
                extrasReady: tab.home.firstFrameShown
                onOpenRoute: (path, extra) => tab.openRoute(path, extra)
            }
            TodayDatesCard {
                objectName: "homeTodayCard"
                Layout.preferredWidth: tab.wide ? (tab.contentW - 16) * 2 / 5 : tab.contentW
                Layout.alignment: Qt.AlignTop
                onOpenRoute: (path, extra) => tab.openRoute(path, extra)
                onMessage: (text) => tab.message(text)
            }
        }
        Item { implicitHeight: 12 }

        OccasionSyncStatus {
            home: tab.home
            Layout.fillWidth: true
        }
    }
}
