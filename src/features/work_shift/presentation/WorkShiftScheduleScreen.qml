import QtQuick
import QtQuick.Controls.Basic
import Orvanta

// The rota as a table, one month a page: a row per day with its shift, also
// while the rota is off for the calendar. The month turns with the chevrons
// or a horizontal swipe (40 px, or a fling of 80 px/s); only the months every
// calendar can convert exist, and turning past an end does nothing. The copy
// button puts the shown month on the clipboard as text.
Rectangle {
    id: screen
    objectName: "workShiftScheduleScreen"

    property var routeInfo: ({})
    property var routeArguments: ({})

    signal openRoute(string path, var extra)

    // Swipe rules, in logical pixels and pixels per second.
    readonly property real minimumSwipeDistance: 40
    readonly property real minimumFlingVelocity: 80
    readonly property bool rightToLeft: LayoutMirroring.enabled

    function text(key) { return Localization.texts.text(key) }

    // Moves `delta` months; quick presses during the animation add up.
    function turn(delta) {
        const target = pager.currentIndex + delta
        if (pager.width <= 0 || target < 0 || target >= schedule.pageCount) return
        pager.currentIndex = target
        schedule.settle(target)
    }

    // The end of a horizontal drag: a fast enough fling decides by its
    // direction, else a long enough drag. A swipe towards the start side of
    // the reading direction goes forward.
    function swipeEnded(distance, velocity) {
        let value = 0
        if (Math.abs(velocity) >= minimumFlingVelocity) value = velocity
        else if (Math.abs(distance) >= minimumSwipeDistance) value = distance
        else return
        if (rightToLeft) turn(value > 0 ? 1 : -1)
        else turn(value > 0 ? -1 : 1)
    }

    color: Theme.scaffoldBackground

    WorkShiftScheduleModel {
        id: schedule
        onCopied: function (ok) { snack.show(screen.text(ok ? "workShiftCopied" : "workShiftCopyFailed")) }
        // A new calendar re-seeds the table to today's month in it.
        onSystemChanged: Qt.callLater(pager.jumpToAnchor)
    }

    AppNavigationBar {
        id: appBar
        objectName: "workShiftScheduleAppBar"
        anchors.left: parent.left
        anchors.right: parent.right
        title: screen.text("workShiftTableTitle")
        parents: [{ label: screen.text("titleWorkShiftSettings"), path: "/settings/work-shifts" }]
    }

    Item {
        id: body
        objectName: "workShiftScheduleBody"
        anchors.top: appBar.bottom
        anchors.bottom: parent.bottom
        width: Math.min(840, parent.width)
        anchors.horizontalCenter: parent.horizontalCenter

        DragHandler {
            id: swipe
            objectName: "workShiftSwipe"
            target: null
            yAxis.enabled: false
            onActiveChanged: if (!active) screen.swipeEnded(translation.x, centroid.velocity.x)
        }

        Item {
            id: header
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: 56

            Row {
                id: leading
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                ToolButton {
                    objectName: "workShiftPrevious"
                    enabled: schedule.currentIndex > 0
                    onClicked: screen.turn(-1)
                    Accessible.name: screen.text("workShiftPreviousMonth")
                    ToolTip.visible: hovered
                    ToolTip.text: screen.text("workShiftPreviousMonth")
                    contentItem: AppIcon { name: "chevron_left"; mirrorInRightToLeft: true; color: Theme.colors.onSurface }
                    background: Item { implicitWidth: 48; implicitHeight: 48 }
                }
            }
            Text {
                id: title
                objectName: "workShiftMonthTitle"
                anchors.left: leading.right
                anchors.right: trailing.left
                anchors.verticalCenter: parent.verticalCenter
                text: schedule.title
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                font: Theme.text.titleMedium.font
                color: Theme.colors.onSurface
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Row {
                id: trailing
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                ToolButton {
                    objectName: "workShiftNext"
                    enabled: schedule.currentIndex < schedule.pageCount - 1
                    onClicked: screen.turn(1)
                    Accessible.name: screen.text("workShiftNextMonth")
                    ToolTip.visible: hovered
                    ToolTip.text: screen.text("workShiftNextMonth")
                    contentItem: AppIcon { name: "chevron_right"; mirrorInRightToLeft: true; color: Theme.colors.onSurface }
                    background: Item { implicitWidth: 48; implicitHeight: 48 }
                }
                ToolButton {
                    objectName: "work-shift-share"
                    enabled: schedule.canCopy
                    onClicked: schedule.copy()
                    Accessible.name: screen.text("workShiftCopy")
                    ToolTip.visible: hovered
                    ToolTip.text: screen.text("workShiftCopy")
                    contentItem: AppIcon {
                        name: "content_copy"
                        color: Theme.colors.onSurface
                        opacity: parent.enabled ? 1 : 0.38
                    }
                    background: Item { implicitWidth: 48; implicitHeight: 48 }
                }
            }
        }

        Rectangle {
            id: divider
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            height: 1
            color: Theme.colors.outlineVariant
        }

        ListView {
            id: pager
            objectName: "workShiftPager"
            anchors.top: divider.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            // Set once the first page is in place: seeding jumps.
            property bool ready: false
            highlightMoveDuration: ready && !Theme.reducedMotion ? 320 : 0
            highlightMoveVelocity: -1
            // Months turn only through turn(), which moves the anchor: the
            // swipe rule above decides, and a reset of the model does not.
            interactive: false
            clip: true
            cacheBuffer: 0
            // No pages before the pager has a width: pages of width 0 would
            // all fit at once.
            model: width > 0 ? schedule.pageCount : 0
            currentIndex: -1
            onCountChanged: if (count > 0) Qt.callLater(jumpToAnchor)
            onWidthChanged: if (width > 0 && count > 0 && !moving) positionViewAtIndex(currentIndex, ListView.Beginning)
            function jumpToAnchor() {
                if (count <= 0) return
                ready = false
                currentIndex = schedule.currentIndex
                positionViewAtIndex(currentIndex, ListView.Beginning)
                ready = true
            }
            Component.onCompleted: jumpToAnchor()

            delegate: Item {
                id: pageItem
                required property int index
                width: pager.width
                height: pager.height

                Column {
                    objectName: "workShiftMessage"
                    visible: !schedule.configured || !schedule.hasPattern
                    anchors.centerIn: parent
                    width: Math.min(parent.width - 48, 480)
                    spacing: 12
                    AppIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: !schedule.configured ? "event_busy" : "work_off"
                        size: 48
                        color: Theme.colors.outline
                    }
                    Text {
                        objectName: "workShiftMessageText"
                        width: parent.width
                        text: screen.text(!schedule.configured ? "workShiftNoStartDate" : "workShiftNoPattern")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        font: Theme.text.bodyLarge.font
                        color: Theme.colors.onSurfaceVariant
                    }
                }

                Loader {
                    anchors.fill: parent
                    active: schedule.configured && schedule.hasPattern
                    sourceComponent: WorkShiftMonthTable {
                        page: schedule.firstPage + pageItem.index
                        system: schedule.system
                        summary: schedule.summary
                    }
                }
            }
        }
    }

    ShellSnackBar { id: snack }
}
