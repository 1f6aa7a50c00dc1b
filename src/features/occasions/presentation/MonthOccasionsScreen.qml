import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Orvanta

// The occasions screen: month by month, every day with its occasions (and,
// on request, personal events) in one calendar, filtered by kind, with a
// search over this year's titles. Opened full screen over the home screen;
// its month is its own, so paging leaves the main calendar where it was.
Rectangle {
    id: screen
    objectName: "monthOccasionsScreen"

    property var routeInfo: ({})
    property var routeArguments: ({})

    signal openRoute(string path, var extra)
    signal closePage()
    // "Show day in calendar": the main calendar shows the day; every page
    // above the home screen closes.
    signal closeToRoot()

    readonly property alias model: screenModel
    readonly property alias pager: pager
    readonly property alias results: results
    readonly property alias sheet: sheet
    readonly property alias snack: snack
    readonly property alias optionsMenu: optionsMenu
    readonly property bool rtl: Localization.rightToLeft
    readonly property var filterKeys: ["occasionsFilterAll", "occasionsFilterFollowed", "occasionsFilterJoy",
                                       "occasionsFilterMourning", "occasionsFilterHoliday", "occasionsFilterScorpio"]

    function text(key) { return Localization.texts.text(key) }
    // The back key: the search closes first, then the screen.
    function back() {
        // An open menu, sheet or dialog closes by itself first.
        if (optionsMenu.visible || sheet.visible || sheet.reminderDialog.visible) return
        if (screenModel.searching) closeSearch()
        else screen.closePage()
    }
    function closeSearch() {
        screen.forceActiveFocus()
        screenModel.closeSearch()
    }
    function go(delta) {
        const target = screenModel.stepIndex(delta)
        if (target === pager.currentIndex) return
        pager.highlightMoveDuration = 320
        pager.currentIndex = target
    }
    function openDetails(occasion, dayKey) {
        sheet.openFor(occasion, dayKey)
    }
    // For pictures of the screen: "search" types `value`; "details" opens
    // the sheet of the first occasion of the day `value` (on the page shown);
    // "reminder" also opens its alert dialog; "refresh" refreshes as the
    // button does.
    function showPreview(kind, value) {
        if (kind === "refresh") {
            screenModel.refresh()
        } else if (kind === "search") {
            screenModel.openSearch()
            Qt.callLater(() => { const field = searchFieldLoader.item; if (field) field.text = value })
        } else if (kind === "details" || kind === "reminder") {
            const row = findRow(pager.currentItem, "dayRow_" + value)
            const entries = row ? row.entries : []
            const first = entries.find((e) => e.kind === "occasion")
            if (!first) return
            sheet.openFor(first.occasion, value)
            if (kind === "reminder") sheet.reminderDialog.openFor(-1, 1200)
        }
    }
    function findRow(item, name) {
        if (!item) return null
        if (item.objectName === name) return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findRow(item.children[i], name)
            if (found) return found
        }
        if (item.contentItem && item.contentItem !== item) return findRow(item.contentItem, name)
        return null
    }

    color: Theme.scaffoldBackground
    focus: true
    Component.onCompleted: forceActiveFocus()

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
            event.accepted = true
            screen.back()
        }
    }

    MonthOccasionsScreenModel {
        id: screenModel
        onMessage: (text) => snack.show(text)
    }

    // The mouse's back button is the back key too.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.BackButton
        onClicked: screen.back()
    }

    // --- App bar -----------------------------------------------------------
    Rectangle {
        id: appBar
        objectName: "occasionsAppBar"
        anchors.left: parent.left
        anchors.right: parent.right
        height: 56
        color: Theme.appBarBackground

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 4
            spacing: 0

            BarButton {
                objectName: "occasionsClose"
                iconName: "close"
                tooltip: screenModel.searching ? screen.text("occasionsSearchHint") : screen.text("occasionsTitle")
                accessibleName: screen.text("occasionsTitle")
                onClicked: screenModel.searching ? screen.closeSearch() : screen.closePage()
            }
            // Left to right: options and refresh stand in the leading slot.
            OptionsButton { visible: !screen.rtl; objectName: visible ? "occasionsOptions" : "" }
            RefreshButton { visible: !screen.rtl }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.leftMargin: 12
                Text {
                    objectName: "occasionsTitle"
                    visible: !screenModel.searching
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: screen.text("occasionsTitle")
                    textFormat: Text.PlainText
                    font: Theme.text.titleLarge.font
                    color: Theme.appBarForeground
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                }
                Loader {
                    id: searchFieldLoader
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    // Made anew at each opening, so the field starts empty.
                    active: screenModel.searching
                    sourceComponent: TextField {
                        objectName: "occasionsSearchField"
                        placeholderText: screen.text("occasionsSearchHint")
                        placeholderTextColor: Theme.colors.onSurfaceVariant
                        color: Theme.appBarForeground
                        font: Theme.text.bodyLarge.font
                        horizontalAlignment: TextInput.AlignLeft
                        inputMethodHints: Qt.ImhNoPredictiveText
                        background: Item {}
                        Accessible.name: screen.text("occasionsSearchHint")
                        Component.onCompleted: forceActiveFocus()
                        onTextChanged: screenModel.query = text
                        Keys.onReturnPressed: focus = false
                    }
                }
            }

            BarButton {
                objectName: "occasionsSearch"
                visible: !screenModel.searching
                iconName: "search"
                tooltip: screen.text("occasionsSearchHint")
                onClicked: screenModel.openSearch()
            }
            // Right to left: the actions are search, refresh, options.
            RefreshButton { visible: screen.rtl }
            OptionsButton { visible: screen.rtl; objectName: visible ? "occasionsOptions" : "" }
        }
    }

    // --- Filter strip --------------------------------------------------------
    Flickable {
        id: filterStrip
        objectName: "occasionsFilters"
        anchors.top: appBar.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        height: 40
        contentWidth: chips.implicitWidth + 24
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Row {
            id: chips
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Repeater {
                model: screen.filterKeys
                delegate: ChoiceChip {
                    required property string modelData
                    required property int index
                    objectName: "occasionsFilter_" + index
                    text: screen.text(modelData)
                    selected: screenModel.filter === index
                    onClicked: screenModel.filter = index
                }
            }
        }
    }

    // --- Month header --------------------------------------------------------
    Item {
        id: monthHeader
        objectName: "occasionsMonthHeader"
        visible: !screenModel.searching
        anchors.top: filterStrip.bottom
        anchors.topMargin: 4
        anchors.left: parent.left
        anchors.right: parent.right
        height: visible ? 56 : 0

        BarButton {
            id: previous
            objectName: "occasionsPrevious"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            // Both chevrons point inward, toward the heading, as on the
            // home page's month card.
            iconName: "chevron_right"
            mirrorIcon: true
            foreground: Theme.colors.onSurface
            tooltip: screen.text("monthPrevious")
            enabled: screenModel.canGoPrevious
            onClicked: screen.go(-1)
        }
        Text {
            objectName: "occasionsHeading"
            anchors.left: previous.right
            anchors.right: next.left
            anchors.verticalCenter: parent.verticalCenter
            text: screenModel.heading
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            font: Theme.text.titleMedium.font
            color: Theme.colors.onSurface
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        BarButton {
            id: next
            objectName: "occasionsNext"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            iconName: "chevron_left"
            mirrorIcon: true
            foreground: Theme.colors.onSurface
            tooltip: screen.text("monthNext")
            enabled: screenModel.canGoNext
            onClicked: screen.go(1)
        }
    }
    Rectangle {
        id: headerDivider
        anchors.top: monthHeader.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: 1
        color: Theme.dividerColor
    }

    // --- Pages and results -------------------------------------------------
    Item {
        id: body
        anchors.top: headerDivider.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        ListView {
            id: pager
            objectName: "occasionsPager"
            anchors.fill: parent
            visible: !screenModel.searching
            clip: true
            orientation: ListView.Horizontal
            // Pages run left to right in every language (a mirrored list
            // loses its page when laid out anew); each page follows the
            // reading direction inside.
            layoutDirection: LayoutMirroring.enabled ? Qt.RightToLeft : Qt.LeftToRight
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            preferredHighlightBegin: 0
            preferredHighlightEnd: width
            highlightMoveDuration: 0
            highlightMoveVelocity: -1
            boundsBehavior: Flickable.StopAtBounds
            cacheBuffer: 0
            model: screenModel.pageCount
            // Until it stands on the opening month, the list's own start
            // (index 0) must not move the header.
            property bool positioned: false
            Component.onCompleted: {
                currentIndex = screenModel.currentIndex
                positionViewAtIndex(screenModel.currentIndex, ListView.Beginning)
                positioned = true
            }
            // The header follows the page that fills most of the view, also
            // in the middle of a swipe.
            onContentXChanged: {
                if (!positioned || width <= 0) return
                const index = Math.round((contentX - originX) / width)
                screenModel.followPage(index)
            }
            onCurrentIndexChanged: if (positioned) screenModel.followPage(currentIndex)
            onWidthChanged: if (!moving && width > 0) positionViewAtIndex(currentIndex, ListView.Beginning)

            delegate: MonthOccasionsTable {
                required property int index
                objectName: "occasionsPage_" + index
                width: pager.width
                height: pager.height
                serial: screenModel.firstSerial + index
                system: screenModel.system
                filter: screenModel.filter
                showPersonal: screenModel.showPersonal
                onOccasionTapped: (occasion, dayKey) => screen.openDetails(occasion, dayKey)
                onRouteRequested: (path) => screen.openRoute(path, undefined)
            }
        }

        OccasionResults {
            id: results
            objectName: "occasionResults"
            anchors.fill: parent
            visible: screenModel.searching
            active: screenModel.searching
            system: screenModel.system
            query: screenModel.query
            filter: screenModel.filter
            showPersonal: screenModel.showPersonal
            onOccasionTapped: (occasion, dayKey) => screen.openDetails(occasion, dayKey)
            onRouteRequested: (path) => screen.openRoute(path, undefined)
        }
    }

    OccasionDetailsSheet {
        id: sheet
        // The back key works again once it is gone.
        onClosed: screen.forceActiveFocus()
        onShowDayRequested: screen.closeToRoot()
        onMessage: (text) => snack.show(text)
    }

    Popup {
        id: optionsMenu
        objectName: "occasionsOptionsMenu"
        parent: T.Overlay.overlay
        modal: true
        focus: true
        dim: false
        onClosed: screen.forceActiveFocus()
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        padding: 4
        x: screen.rtl ? 8 : Math.max(8, Math.min((parent ? parent.width : 0) - width - 8, 56))
        y: 52
        background: Rectangle {
            radius: 4
            color: Theme.colors.surfaceContainer
            border.width: 1
            border.color: Theme.colors.outlineVariant
        }
        contentItem: CheckDelegate {
            id: personalItem
            objectName: "occasionsShowPersonal"
            LayoutMirroring.enabled: Localization.rightToLeft
            LayoutMirroring.childrenInherit: true
            text: screen.text("occasionsShowPersonal")
            checked: screenModel.showPersonal
            // Choosing it leaves the menu open.
            onToggled: screenModel.showPersonal = checked
            contentItem: Text {
                text: personalItem.text
                textFormat: Text.PlainText
                font: Theme.text.bodyLarge.font
                color: Theme.colors.onSurface
                leftPadding: personalItem.mirrored ? personalItem.indicator.width + 12 : 0
                rightPadding: personalItem.mirrored ? 0 : personalItem.indicator.width + 12
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: Text.AlignLeft
            }
            background: Item { implicitWidth: 240; implicitHeight: 48 }
        }
    }

    ShellSnackBar { id: snack }

    // --- Pieces --------------------------------------------------------------
    component BarButton: ToolButton {
        id: barButton
        property string iconName
        property string tooltip
        property string accessibleName: tooltip
        property bool mirrorIcon: false
        property color foreground: Theme.appBarForeground
        implicitWidth: 48
        implicitHeight: 48
        Accessible.name: accessibleName
        ToolTip.visible: hovered && tooltip.length > 0
        ToolTip.text: tooltip
        contentItem: AppIcon {
            name: barButton.iconName
            mirrorInRightToLeft: barButton.mirrorIcon
            color: barButton.foreground
            opacity: barButton.enabled ? 1 : 0.38
        }
        background: Rectangle { radius: 24; color: barButton.foreground; opacity: barButton.down ? 0.12 : barButton.hovered ? 0.06 : 0 }
    }

    component RefreshButton: Item {
        id: refreshSlot
        implicitWidth: 48
        implicitHeight: 48
        BarButton {
            objectName: refreshSlot.visible ? "occasionsRefresh" : ""
            anchors.fill: parent
            visible: !screenModel.busy
            iconName: "refresh"
            tooltip: screen.text("occasionsRefresh")
            onClicked: screenModel.refresh()
        }
        BusyIndicator {
            objectName: refreshSlot.visible ? "occasionsRefreshing" : ""
            anchors.centerIn: parent
            visible: screenModel.busy
            running: visible
            width: 19
            height: 19
            Accessible.name: screen.text("occasionsRefreshing")
            ToolTip.visible: busyHover.hovered
            ToolTip.text: screen.text("occasionsRefreshing")
            HoverHandler { id: busyHover }
        }
    }

    component OptionsButton: BarButton {
        iconName: "more_vert"
        tooltip: screen.text("occasionsOptions")
        onClicked: optionsMenu.visible ? optionsMenu.close() : optionsMenu.open()
    }
}
