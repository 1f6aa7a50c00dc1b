import QtQuick
import QtQml.Models
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Orvanta

// The month view of the home screen: a header with the month and year
// pickers, the other calendars' ranges, the weekday row, a pager over only
// the months every calendar can show, "Go to today" and the action row.
// Pages are built for the page on screen (and a neighbour being swiped in).
// A month chosen elsewhere moves the pager (one page animated in 320 ms,
// farther ones jumping) without being written back; a swipe writes it once.
Item {
    id: card
    objectName: "monthCalendarCard"

    signal openRoute(string path, var extra)
    readonly property alias model: month
    readonly property alias pager: pager
    // Set while the card itself moves the pager to a month chosen elsewhere.
    property bool syncing: false
    // Set once the pager stands on the shown month: until then its current
    // index is still 0, and the pages around it are not worth building.
    property bool placed: false
    // Until set, only the shown page holds its days and the day menu, the
    // month dialog and the year wheel are not made (the home screen sets it
    // once its first frame is on screen); opening one of them sets it.
    property bool extrasReady: true
    // A finger or the mouse is down on the month pages: the tabs around the
    // card must not take the horizontal drag.
    readonly property bool pagerHeld: pagerPoint.active
    readonly property real cellHeight: (pager.width / 7 - 4) / 0.92 + 4

    implicitHeight: content.implicitHeight + 24

    MonthCardModel { id: month }

    function syncPage() {
        const target = month.currentIndex
        if (target < 0 || target >= month.pageCount || pager.currentIndex === target) return
        card.syncing = true
        if (Math.abs(target - pager.currentIndex) === 1) {
            pager.highlightMoveDuration = 320
            pager.currentIndex = target
            syncDone.restart()
        } else {
            pager.highlightMoveDuration = 0
            pager.currentIndex = target
            pager.positionViewAtIndex(target, ListView.Beginning)
            card.syncing = false
        }
    }
    Timer { id: syncDone; interval: 320; onTriggered: card.syncing = false }
    function realign() {
        if (pager.moving || pager.width <= 0 || card.syncing) return
        const target = month.currentIndex
        if (target < 0 || target >= month.pageCount) return
        pager.highlightMoveDuration = 0
        pager.currentIndex = target
        pager.positionViewAtIndex(target, ListView.Beginning)
    }
    Connections { target: month; function onChanged() { card.syncPage() } }

    Rectangle {
        anchors.fill: parent
        radius: Theme.cardRadius
        color: Theme.cardColor
        border.color: Theme.cardBorderColor
    }

    ColumnLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            spacing: 0
            IconButton {
                objectName: "monthPrevious"
                // Earlier months lie to the left on the page in every
                // language: in English the chevrons point the way they go,
                // out from the title; in Persian and Arabic, where the
                // buttons swap sides, they point in towards it.
                iconName: "chevron_left"
                label: Localization.texts.text("monthPrevious")
                enabled: month.canGoPrevious
                opacity: enabled ? 1 : 0.38
                onClicked: month.previous()
            }
            TextButton {
                objectName: "month-" + month.title
                Layout.fillWidth: true
                text: month.title
                font: Theme.text.titleMedium.font
                Accessible.name: month.titleAccessible
                ToolTip.visible: hovered
                ToolTip.text: Localization.texts.text("monthChoose")
                onClicked: card.openMonthDialog()
            }
            IconButton {
                objectName: "monthNext"
                iconName: "chevron_right"
                label: Localization.texts.text("monthNext")
                enabled: month.canGoNext
                opacity: enabled ? 1 : 0.38
                onClicked: month.next()
            }
            TextButton {
                objectName: "monthYear"
                text: month.yearText
                ToolTip.visible: hovered
                ToolTip.text: Localization.texts.text("yearChoose")
                onClicked: card.openYearWheel()
            }
        }

        // The other calendars' ranges read left to right in every language.
        Item {
            objectName: "monthOtherRanges"
            visible: month.otherRanges.length > 0
            Layout.fillWidth: true
            implicitHeight: rangeLeft.implicitHeight
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true
            Text {
                id: rangeLeft
                anchors.left: parent.left
                width: parent.width / 2
                text: month.otherRanges.length > 0 ? month.otherRanges[0] : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font: Theme.text.bodySmall.font
                color: Theme.colors.onSurfaceVariant
            }
            Text {
                anchors.right: parent.right
                width: parent.width / 2
                text: month.otherRanges.length > 1 ? month.otherRanges[1] : ""
                textFormat: Text.PlainText
                elide: Text.ElideLeft
                horizontalAlignment: Text.AlignRight
                font: Theme.text.bodySmall.font
                color: Theme.colors.onSurfaceVariant
            }
        }

        EstimatedBadge {
            visible: month.estimated
            Layout.alignment: Qt.AlignHCenter
        }

        Row {
            Layout.fillWidth: true
            Repeater {
                model: month.weekdays
                delegate: Text {
                    required property string modelData
                    required property int index
                    width: pager.width / 7
                    text: modelData
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Theme.text.labelMedium.font
                    color: index === month.fridayColumn ? (Theme.dark ? "#FF8A80" : "#D32F2F") : Theme.colors.onSurfaceVariant
                    Accessible.ignored: true
                }
            }
        }

        ListView {
            id: pager
            objectName: "monthPager"
            Layout.fillWidth: true
            Layout.preferredHeight: card.cellHeight * month.rows
            clip: true
            orientation: ListView.Horizontal
            // Pages run left to right in every language (the mirrored list
            // loses its page when laid out anew); the days inside each page
            // still follow the reading direction.
            layoutDirection: LayoutMirroring.enabled ? Qt.RightToLeft : Qt.LeftToRight
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            // The current page fills the view, so a new width (or the
            // right-to-left layout, which counts from the right) keeps it.
            preferredHighlightBegin: 0
            preferredHighlightEnd: width
            highlightMoveDuration: 320
            highlightMoveVelocity: -1
            boundsBehavior: Flickable.StopAtBounds
            cacheBuffer: 0
            model: month.pageCount
            Component.onCompleted: {
                highlightMoveDuration = 0
                currentIndex = month.currentIndex
                positionViewAtIndex(month.currentIndex, ListView.Beginning)
                card.placed = true
            }
            onMovementEnded: if (!card.syncing) month.settle(currentIndex)
            // A new width or reading direction lays the pages out anew and
            // can leave the view on another page: back to the shown month.
            onWidthChanged: card.realign()
            onLayoutDirectionChanged: card.realign()
            PointHandler { id: pagerPoint; target: null }

            delegate: Item {
                id: pageItem
                required property int index
                width: pager.width
                height: pager.height
                readonly property alias page: pageModel
                // Only the shown page and its neighbours hold a month (the
                // neighbours once `extrasReady`): the view also makes pages
                // at its start before it is placed on the shown month, and
                // those stay empty (and cheap).
                readonly property bool nearShown: index === month.currentIndex
                                                  || (card.extrasReady && (Math.abs(index - month.currentIndex) <= 1
                                                      || (card.placed && Math.abs(index - pager.currentIndex) <= 1)))

                MonthPageModel {
                    id: pageModel
                    serial: pageItem.nearShown ? month.firstSerial + pageItem.index : -1
                    dark: Theme.dark
                    palette: Theme.palette
                }
                Grid {
                    objectName: "monthPage_" + pageItem.index
                    columns: 7
                    Repeater {
                        model: pageModel
                        delegate: MonthDayCell {
                            width: pager.width / 7
                            height: card.cellHeight
                            numberScale: month.dayNumberScale
                            onTapped: (key) => month.selectDay(key)
                            onLongPressed: (key, item, events) => card.openDayMenu(key, item, events)
                        }
                    }
                }
            }
        }

        TextButton {
            objectName: "monthGoToToday"
            visible: month.showGoToToday
            Layout.alignment: Qt.AlignHCenter
            text: Localization.texts.text("monthGoToToday")
            onClicked: month.goToToday()
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            Repeater {
                model: [
                    { key: "month-reminders", label: "monthPersonalEvents", tooltip: "monthPersonalEvents", icon: "event", path: "/reminders", emphasised: false },
                    { key: "month-work-shift", label: "monthWorkShifts", tooltip: "monthWorkShifts", icon: "work_history", path: "/settings/work-shifts", emphasised: false },
                    { key: "month-qibla", label: "monthQiblaLabel", tooltip: "monthQiblaTooltip", icon: "explore", path: "/qibla", emphasised: true }
                ]
                delegate: Button {
                    id: action
                    required property var modelData
                    objectName: modelData.key
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: 40
                    ToolTip.visible: hovered
                    ToolTip.text: Localization.texts.text(modelData.tooltip)
                    Accessible.name: Localization.texts.text(modelData.label)
                    onClicked: card.openRoute(modelData.path, false)
                    contentItem: Row {
                        spacing: 4
                        AppIcon {
                            name: action.modelData.icon
                            size: 18
                            color: action.modelData.emphasised ? Theme.colors.onSecondaryContainer : Theme.colors.primary
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            width: action.availableWidth - 22
                            text: Localization.texts.text(action.modelData.label)
                            textFormat: Text.PlainText
                            font: Theme.text.labelLarge.font
                            // Shrunk only when it overflows at full size (see MonthDayCell).
                            fontSizeMode: width > 0 && implicitWidth > width ? Text.HorizontalFit : Text.FixedSize
                            minimumPixelSize: 8
                            elide: Text.ElideRight
                            color: action.modelData.emphasised ? Theme.colors.onSecondaryContainer : Theme.colors.primary
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                    background: Rectangle {
                        radius: 20
                        color: action.modelData.emphasised ? Theme.colors.secondaryContainer : "transparent"
                        border.width: action.modelData.emphasised ? 0 : 1
                        border.color: Theme.colors.outline
                    }
                }
            }
        }
    }

    // A long press on a day: select it and offer a new event on it, then
    // each of its personal events, whose editor opens on that occurrence.
    function openDayMenu(dayKey, item, events) {
        card.extrasReady = true
        const dayMenu = dayMenuLoader.item
        // Where the cell is, taken before the selection redraws the page.
        const overlay = T.Overlay.overlay
        const at = item.mapToItem(overlay, 0, item.height)
        month.selectDay(dayKey)
        dayMenu.dayKey = dayKey
        dayMenu.events = events || []
        dayMenu.parent = overlay
        dayMenu.popup(at.x, at.y)
    }
    function chooseFromDayMenu(value) {
        const path = month.dayMenuRoute(value, dayMenuLoader.item.dayKey)
        if (path.length > 0) card.openRoute(path, false)
    }
    function openMonthDialog() {
        card.extrasReady = true
        monthDialogLoader.item.open()
    }
    function openYearWheel() {
        card.extrasReady = true
        yearWheelLoader.item.openWith(month.year)
    }

    component DayMenuItem: MenuItem {
        id: menuItem
        property string iconName
        height: 48
        contentItem: Row {
            spacing: 12
            AppIcon {
                visible: menuItem.iconName.length > 0
                name: menuItem.iconName
                size: 20
                color: Theme.colors.onSurfaceVariant
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: menuItem.text
                textFormat: Text.PlainText
                font: Theme.text.bodyLarge.font
                color: Theme.colors.onSurface
                elide: Text.ElideRight
                width: menuItem.availableWidth - (menuItem.iconName.length > 0 ? 32 : 0)
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        background: Rectangle {
            color: menuItem.highlighted ? Qt.rgba(Theme.colors.onSurface.r, Theme.colors.onSurface.g, Theme.colors.onSurface.b, 0.08)
                                        : "transparent"
        }
    }

    Loader {
        id: dayMenuLoader
        active: card.extrasReady
        sourceComponent: Menu {
            id: dayMenu
            parent: card
            objectName: "monthDayMenu"
            property string dayKey
            property var events: []
            width: Math.min(parent ? parent.width - 16 : 320, 320)
            background: Rectangle {
                implicitWidth: 200
                radius: 4
                color: Theme.colors.surfaceContainer
            }
            DayMenuItem {
                objectName: "monthDayMenuNew"
                iconName: "event_available"
                text: Localization.texts.text("monthAddEvent")
                onTriggered: card.chooseFromDayMenu("new")
            }
            Instantiator {
                model: dayMenu.events
                // One item per event of the day (index and modelData come from
                // the instantiator's context).
                delegate: DayMenuItem {
                    readonly property var event: modelData
                    objectName: "monthDayMenuEvent_" + index
                    text: event.title
                    onTriggered: card.chooseFromDayMenu("edit:" + event.id)
                }
                onObjectAdded: (index, object) => dayMenu.insertItem(index + 1, object)
                onObjectRemoved: (index, object) => dayMenu.removeItem(object)
            }
        }
    }

    Loader {
        id: monthDialogLoader
        active: card.extrasReady
        sourceComponent: Dialog {
            id: monthDialog
            objectName: "monthDialog"
            parent: T.Overlay.overlay
            anchors.centerIn: parent
            modal: true
            width: Math.min(parent ? parent.width - 32 : 408, 408)
            padding: 24
            topPadding: 16
            background: Rectangle { radius: 24; color: Theme.colors.surfaceContainerHigh }
            header: Text {
                objectName: "monthDialogTitle"
                topPadding: 24
                leftPadding: 24
                rightPadding: 24
                text: Localization.texts.text("monthChoose")
                textFormat: Text.PlainText
                font: Theme.text.headlineSmall.font
                color: Theme.colors.onSurface
                horizontalAlignment: Text.AlignLeft
            }
            contentItem: Grid {
                columns: 3
                spacing: 8
                Repeater {
                    model: month.monthNames
                    delegate: Button {
                        id: choice
                        required property string modelData
                        required property int index
                        objectName: "monthChoice_" + (index + 1)
                        width: (monthDialog.availableWidth - 16) / 3
                        height: width / 2.2
                        readonly property bool shown: index + 1 === month.month
                        text: modelData
                        font: Theme.text.labelLarge.font
                        contentItem: Text {
                            text: choice.text
                            textFormat: Text.PlainText
                            font: choice.font
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            color: choice.shown ? Theme.colors.onSecondaryContainer : Theme.colors.onSurface
                        }
                        background: Rectangle {
                            radius: 12
                            color: choice.shown ? Theme.colors.secondaryContainer : Theme.colors.surfaceContainerHighest
                            border.width: choice.hovered && !choice.shown ? 1 : 0
                            border.color: Theme.colors.outlineVariant
                        }
                        onClicked: {
                            month.showMonth(index + 1)
                            monthDialog.close()
                        }
                    }
                }
            }
        }
    }

    Loader {
        id: yearWheelLoader
        active: card.extrasReady
        sourceComponent: WheelNumberPickerSheet {
            id: yearSheet
            objectName: "yearWheel"
            parent: T.Overlay.overlay
            title: Localization.texts.text("yearChoose")
            confirmLabel: Localization.texts.text("yearConfirm")
            initialValue: month.year
            min: month.yearMin
            max: month.yearMax
            labelBuilder: function (n) { return month.yearLabel(n) }
            onFinished: function (value) { if (value !== null) month.showYear(value) }
        }
    }
}
