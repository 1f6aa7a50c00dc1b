import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// "/prayer-times/monthly": one lunar hijri month of prayer times per page,
// from 1/1 to the month of 31 December 3798, swiped or turned with the
// buttons; chips choose the columns; the copy button puts the month shown on
// the clipboard as text.
Rectangle {
    id: screen
    objectName: "monthlyPrayerTimesScreen"

    property var routeInfo: ({})
    property var routeArguments: ({})
    signal openRoute(string path, var extra)

    readonly property real pagePadding: width >= 1024 ? 32 : width >= 600 ? 24 : 16
    readonly property alias monthly: monthly
    readonly property alias pager: pager
    // Each month's scroll position while the screen lives (page index -> y).
    readonly property var scrollMemory: ({})
    function text(key) { return Localization.texts.text(key) }

    // Shows a month at once.
    function showMonth(index) {
        if (index < 0 || index >= monthly.pageCount) return
        turnAnimation.stop()
        monthly.current = index
        pager.place()
    }

    // Turns the pager by `delta` pages, animated, when the result is a page.
    function turn(delta) {
        if (pager.width <= 0) return
        const shown = pager.indexAt(pager.contentX + pager.width / 2, pager.contentY + pager.height / 2)
        const from = shown >= 0 ? shown : monthly.current
        const target = from + delta
        if (target < 0 || target >= monthly.pageCount) return
        turnAnimation.stop()
        const start = pager.contentX
        pager.positionViewAtIndex(target, ListView.Beginning)
        const end = pager.contentX
        pager.contentX = start
        turnAnimation.from = start
        turnAnimation.to = end
        turnAnimation.page = target
        turnAnimation.start()
    }

    color: Theme.scaffoldBackground

    MonthlyPrayerModel {
        id: monthly
        onMessage: (text) => snack.show(text)
    }

    AppNavigationBar {
        id: appBar
        objectName: "monthlyPrayerAppBar"
        anchors.left: parent.left
        anchors.right: parent.right
        title: monthly.title
    }

    ColumnLayout {
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        spacing: 0

        // The controls keep to the days' column (at most 840 wide, centred).
        RowLayout {
            Layout.fillWidth: true
            Layout.maximumWidth: 840
            Layout.alignment: Qt.AlignHCenter
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            spacing: 4
            IconButton {
                objectName: "monthlyPrevious"
                iconName: "chevron_left"
                label: screen.text("monthlyPrayerPrevious")
                enabled: monthly.canGoBack
                opacity: enabled ? 1 : 0.38
                contentItem: AppIcon { name: "chevron_left"; mirrorInRightToLeft: true; color: Theme.colors.onSurfaceVariant }
                onClicked: screen.turn(-1)
            }
            Text {
                objectName: "monthlyTitle"
                Layout.fillWidth: true
                text: monthly.monthTitle
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                font: Theme.text.titleMedium.font
                color: Theme.colors.onSurface
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            IconButton {
                objectName: "monthlyNext"
                iconName: "chevron_right"
                label: screen.text("monthlyPrayerNext")
                enabled: monthly.canGoForward
                opacity: enabled ? 1 : 0.38
                contentItem: AppIcon { name: "chevron_right"; mirrorInRightToLeft: true; color: Theme.colors.onSurfaceVariant }
                onClicked: screen.turn(1)
            }
            IconButton {
                objectName: "monthlyCopy"
                iconName: "content_copy"
                label: screen.text("monthlyPrayerCopy")
                enabled: monthly.canCopy
                opacity: enabled ? 1 : 0.38
                onClicked: monthly.copy()
            }
        }

        // A strip of chips that starts at the reading edge and scrolls sideways.
        ListView {
            id: chipStrip
            objectName: "monthlyChips"
            Layout.fillWidth: true
            Layout.maximumWidth: 840
            Layout.alignment: Qt.AlignHCenter
            implicitHeight: 44
            orientation: ListView.Horizontal
            spacing: 8
            leftMargin: 8
            rightMargin: 8
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            model: monthly.chips
            delegate: Item {
                required property var modelData
                width: chip.implicitWidth
                height: chipStrip.height
                ChoiceChip {
                    id: chip
                    objectName: "monthlyChip_" + parent.modelData.time
                    anchors.verticalCenter: parent.verticalCenter
                    text: parent.modelData.label
                    selected: monthly.visibleTimes.indexOf(parent.modelData.time) >= 0
                    onClicked: monthly.setTimeVisible(parent.modelData.time, !selected)
                }
            }
        }

        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.colors.outlineVariant }

        ListView {
            id: pager
            objectName: "monthlyPager"
            Layout.fillWidth: true
            Layout.fillHeight: true
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            preferredHighlightBegin: 0
            preferredHighlightEnd: width
            // Page turns are animated by turn(); a page set otherwise shows at once.
            highlightMoveDuration: 0
            boundsBehavior: Flickable.StopAtBounds
            cacheBuffer: 0
            clip: true
            // A count, never a list: the pages exist only while shown.
            model: monthly.pageCount
            // The month shown is placed whenever the pager gets its pages or a
            // new size (a resize must not leave it between pages).
            function place() {
                if (!monthly || width <= 0 || height <= 0 || count <= 1 || count !== monthly.pageCount) return
                positionViewAtIndex(monthly.current, ListView.Beginning)
                currentIndex = monthly.current
            }
            onWidthChanged: place()
            onHeightChanged: place()
            onCountChanged: place()
            Component.onCompleted: place()
            // A swipe settles on a page.
            onMovementEnded: {
                const settled = indexAt(contentX + width / 2, contentY + height / 2)
                if (settled >= 0) monthly.current = settled
            }

            delegate: MonthlyPrayerPage {
                required property int index
                width: pager.width
                height: pager.height
                pageIndex: index
                visibleTimes: monthly.visibleTimes
                sidePadding: screen.pagePadding
                scrollMemory: screen.scrollMemory
            }
        }
    }

    NumberAnimation {
        id: turnAnimation
        property int page: 0
        target: pager
        property: "contentX"
        duration: 320
        easing.type: Easing.OutCubic
        onFinished: {
            pager.currentIndex = turnAnimation.page
            monthly.current = turnAnimation.page
        }
    }

    ShellSnackBar { id: snack }
}
