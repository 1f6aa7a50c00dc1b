import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// Where the user sets up the rota: whether the calendar shows it, the first
// day of the cycle, and the cycle itself (a preset or a custom cycle built
// day by day). Every change is stored at once; a failed write shows a snack
// bar and the screen keeps the new state.
Rectangle {
    id: screen
    objectName: "workShiftSettingsScreen"

    property var routeInfo: ({})
    property var routeArguments: ({})

    signal openRoute(string path, var extra)

    readonly property real pagePadding: width >= 1024 ? 32 : width >= 600 ? 24 : 16
    readonly property real contentWidth: Math.min(840, width - 2 * pagePadding)
    // The cycle card's tab: at the screen's creation it follows the stored
    // cycle; later changes of the cycle leave it alone.
    property int patternTab: 0
    Component.onCompleted: patternTab = shifts.isCustom ? 1 : 0

    function text(key) { return Localization.texts.text(key) }

    color: Theme.scaffoldBackground

    WorkShiftSettingsModel {
        id: shifts
        onSaveFailed: snack.show(screen.text("workShiftSaveFailed"))
    }

    AppNavigationBar {
        id: appBar
        objectName: "workShiftSettingsAppBar"
        anchors.left: parent.left
        anchors.right: parent.right
        title: screen.text("titleWorkShiftSettings")
        parents: [{ label: screen.text("settingsTitle"), path: "/settings" }]
    }

    // The whole page is one list: the cards above are its header, the custom
    // cycle's days its rows (made only while in view, so a cycle of a year
    // opens as fast as one of a day) and the editor's buttons its footer.
    ListView {
        id: scroller
        objectName: "workShiftSettingsScroll"
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: screen.patternTab === 1 ? shifts.customDayModel : null

        // Until the user scrolls, the page shows its top.
        property bool scrolled: false
        onMovementStarted: scrolled = true
        // Moving the list while it lays out its header would re-enter that
        // layout: the move waits for the next turn of the event loop.
        Timer {
            id: showTop
            interval: 0
            onTriggered: if (!scroller.scrolled) scroller.positionViewAtBeginning()
        }

        header: Item {
            width: scroller.width
            height: column.implicitHeight + screen.pagePadding
            // The cards know their height only once laid out, after the list
            // has placed the header: the list would keep the header's old top
            // and open scrolled into the cards.
            onHeightChanged: if (!scroller.scrolled) showTop.restart()

            ColumnLayout {
                id: column
                width: screen.contentWidth
                x: (scroller.width - width) / 2
                y: screen.pagePadding
                spacing: 0

                // The calendar switch.
                Rectangle {
                    objectName: "workShiftEnableCard"
                    Layout.fillWidth: true
                    implicitHeight: enableRow.implicitHeight + 16
                    radius: Theme.cardRadius
                    color: Theme.cardColor

                    RowLayout {
                        id: enableRow
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.leftMargin: 16
                        anchors.rightMargin: 16
                        spacing: 16
                        Rectangle {
                            implicitWidth: 40
                            implicitHeight: 40
                            radius: 20
                            color: Theme.colors.primaryContainer
                            AppIcon {
                                anchors.centerIn: parent
                                name: "work_history"
                                size: 22
                                color: Theme.colors.onPrimaryContainer
                            }
                        }
                        SettingsSwitchTile {
                            objectName: "workShiftEnabled"
                            Layout.fillWidth: true
                            title: screen.text("workShiftShowOnCalendar")
                            checked: shifts.enabled
                            onToggled: function (on) { shifts.setEnabled(on) }
                        }
                    }
                }

                Item { implicitHeight: 12 }

                // The start date.
                Rectangle {
                    objectName: "workShiftStartDateCard"
                    Layout.fillWidth: true
                    implicitHeight: startColumn.implicitHeight + 32
                    radius: Theme.cardRadius
                    color: Theme.cardColor

                    ColumnLayout {
                        id: startColumn
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.margins: 16
                        spacing: 12

                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 8
                            AppIcon { name: "today"; size: 22; color: Theme.colors.primary }
                            Text {
                                text: screen.text("workShiftStartDate")
                                textFormat: Text.PlainText
                                font: Theme.text.titleMedium.font
                                color: Theme.colors.onSurface
                            }
                            Text {
                                objectName: "workShiftStartDateValue"
                                Layout.fillWidth: true
                                text: shifts.hasStartDate ? shifts.startDateText : screen.text("workShiftStartDateHint")
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                horizontalAlignment: Text.AlignRight
                                font.family: shifts.hasStartDate ? Theme.text.titleSmall.font.family
                                                               : Theme.text.settingsHint.font.family
                                font.pixelSize: shifts.hasStartDate ? Theme.text.titleSmall.font.pixelSize
                                                                  : Theme.text.settingsHint.font.pixelSize
                                font.weight: shifts.hasStartDate ? Font.Bold : Font.Normal
                                color: shifts.hasStartDate ? Theme.colors.primary : Theme.text.settingsHint.color
                            }
                        }

                        // A new wheel for each primary calendar.
                        Repeater {
                            model: shifts.systemName.length > 0 ? ["start-wheel-" + shifts.systemName] : []
                            WorkShiftStartDateWheel {
                                required property string modelData
                                objectName: modelData
                                Layout.fillWidth: true
                                rota: shifts
                            }
                        }
                    }
                }

                Item { implicitHeight: 12 }

                FilledButton {
                    objectName: "work-shift-table-button"
                    Layout.fillWidth: true
                    iconName: "table_chart"
                    text: screen.text("workShiftTableTitle")
                    onClicked: screen.openRoute("/work-shifts/schedule", undefined)
                }

                Item { implicitHeight: 16 }

                // The cycle: presets or the custom cycle.
                Rectangle {
                    id: patternCard
                    objectName: "workShiftPatternCard"
                    Layout.fillWidth: true
                    // On the custom tab the card goes on below, around the rows.
                    implicitHeight: patternColumn.implicitHeight + (screen.patternTab === 1 ? 36 : 16)
                    radius: Theme.cardRadius
                    color: Theme.cardColor

                    Rectangle {
                        visible: screen.patternTab === 1
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        height: parent.radius
                        color: parent.color
                    }

                    ColumnLayout {
                        id: patternColumn
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.topMargin: 16
                        spacing: 8

                        RowLayout {
                            Layout.fillWidth: true
                            Layout.leftMargin: 16
                            Layout.rightMargin: 16
                            spacing: 8
                            AppIcon { name: "view_week"; size: 22; color: Theme.colors.primary }
                            Text {
                                Layout.fillWidth: true
                                text: screen.text("workShiftPattern")
                                textFormat: Text.PlainText
                                font: Theme.text.titleMedium.font
                                color: Theme.colors.onSurface
                                horizontalAlignment: Text.AlignLeft
                            }
                        }

                        Row {
                            id: tabs
                            Layout.fillWidth: true
                            Repeater {
                                model: ["workShiftPresetsTab", "workShiftCustomTab"]
                                Item {
                                    id: tabItem
                                    required property int index
                                    required property string modelData
                                    readonly property bool current: screen.patternTab === index
                                    objectName: index === 0 ? "workShiftTabPresets" : "workShiftTabCustom"
                                    width: tabs.width / 2
                                    height: 48
                                    Accessible.role: Accessible.PageTab
                                    Accessible.name: tabLabel.text
                                    Accessible.checked: current
                                    Text {
                                        id: tabLabel
                                        anchors.centerIn: parent
                                        width: parent.width - 16
                                        text: screen.text(tabItem.modelData)
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        horizontalAlignment: Text.AlignHCenter
                                        font: Theme.text.titleSmall.font
                                        color: tabItem.current ? Theme.colors.primary : Theme.colors.onSurfaceVariant
                                    }
                                    Rectangle {
                                        anchors.bottom: parent.bottom
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        width: Math.min(parent.width - 16, tabLabel.implicitWidth + 16)
                                        height: 3
                                        radius: 1.5
                                        color: Theme.colors.primary
                                        visible: tabItem.current
                                    }
                                    MouseArea {
                                        anchors.fill: parent
                                        onClicked: screen.patternTab = tabItem.index
                                    }
                                }
                            }
                        }
                        Rectangle {
                            Layout.fillWidth: true
                            implicitHeight: 1
                            color: Theme.colors.outlineVariant
                        }

                        // Defined patterns: one radio row per catalogue entry.
                        Column {
                            objectName: "workShiftPresetList"
                            visible: screen.patternTab === 0
                            Layout.fillWidth: true
                            Layout.leftMargin: 8
                            Layout.rightMargin: 8
                            bottomPadding: 8
                            Repeater {
                                model: shifts.presets
                                Rectangle {
                                    id: presetRow
                                    required property var modelData
                                    readonly property bool selected: shifts.presetId === modelData.id
                                    objectName: "work-shift-preset-" + modelData.id
                                    width: parent.width
                                    height: Math.max(48, presetChips.implicitHeight + 16)
                                    radius: 14
                                    color: presetTap.containsMouse ? Theme.colors.surfaceContainerHigh : "transparent"
                                    Accessible.role: Accessible.RadioButton
                                    Accessible.name: modelData.accessibleLabel
                                    Accessible.checkable: true
                                    Accessible.checked: selected
                                    Accessible.onPressAction: shifts.setPreset(modelData.id)

                                    Rectangle {
                                        id: radio
                                        anchors.left: parent.left
                                        anchors.leftMargin: 12
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: 20
                                        height: 20
                                        radius: 10
                                        color: "transparent"
                                        border.width: 2
                                        border.color: presetRow.selected ? Theme.colors.primary : Theme.colors.onSurfaceVariant
                                        Rectangle {
                                            anchors.centerIn: parent
                                            width: 10
                                            height: 10
                                            radius: 5
                                            color: Theme.colors.primary
                                            visible: presetRow.selected
                                        }
                                    }
                                    Text {
                                        visible: presetRow.modelData.none
                                        anchors.left: radio.right
                                        anchors.leftMargin: 16
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: screen.text("workShiftDisabled")
                                        textFormat: Text.PlainText
                                        font: Theme.text.bodyLarge.font
                                        color: Theme.colors.onSurface
                                    }
                                    Flow {
                                        id: presetChips
                                        visible: !presetRow.modelData.none
                                        anchors.left: radio.right
                                        anchors.leftMargin: 16
                                        anchors.right: parent.right
                                        anchors.rightMargin: 12
                                        anchors.verticalCenter: parent.verticalCenter
                                        spacing: 6
                                        Repeater {
                                            model: presetRow.modelData.runs
                                            WorkShiftChip {
                                                required property var modelData
                                                kind: modelData.kind
                                                label: modelData.label
                                                compact: true
                                            }
                                        }
                                    }
                                    MouseArea {
                                        id: presetTap
                                        anchors.fill: parent
                                        hoverEnabled: true
                                        onClicked: shifts.setPreset(presetRow.modelData.id)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        // One day of the custom cycle, on its slice of the card.
        delegate: Item {
            id: slice
            required property int dayIndex
            required property int kind
            required property string name
            width: scroller.width
            height: dayRow.height + 8

            Rectangle {
                x: (scroller.width - screen.contentWidth) / 2
                width: screen.contentWidth
                height: parent.height
                color: Theme.cardColor
            }

            Rectangle {
                id: dayRow
                readonly property bool removable: scroller.count > 1
                objectName: "workShiftCustomDay" + slice.dayIndex
                x: (scroller.width - screen.contentWidth) / 2 + 12
                width: screen.contentWidth - 24
                height: dayColumn.implicitHeight + 24
                radius: 14
                color: "transparent"
                border.width: 1
                border.color: Theme.colors.outlineVariant

                ColumnLayout {
                    id: dayColumn
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 12
                    spacing: 4
                    RowLayout {
                        Layout.fillWidth: true
                        Text {
                            objectName: "dayName"
                            Layout.fillWidth: true
                            text: slice.name
                            textFormat: Text.PlainText
                            font: Theme.text.titleSmall.font
                            color: Theme.colors.onSurface
                            horizontalAlignment: Text.AlignLeft
                        }
                        ToolButton {
                            objectName: "removeDay"
                            visible: dayRow.removable
                            onClicked: shifts.removeCustomDay(slice.dayIndex)
                            Accessible.name: screen.text("workShiftRemoveDay")
                            ToolTip.visible: hovered
                            ToolTip.text: screen.text("workShiftRemoveDay")
                            contentItem: AppIcon { name: "close"; size: 20; color: Theme.colors.onSurfaceVariant }
                            background: Item { implicitWidth: 40; implicitHeight: 40 }
                        }
                    }
                    SegmentedSelector {
                        objectName: "kindSelector"
                        Layout.fillWidth: true
                        values: [0, 1, 2, 3]
                        selected: slice.kind
                        labelOf: function (v) { return shifts.kindShortLabels[v] || "" }
                        onChosen: function (v) {
                            if (v !== slice.kind) shifts.setCustomDay(slice.dayIndex, v)
                        }
                    }
                }
            }
        }

        // The end of the custom editor and of the card, then the page's margin.
        footer: Item {
            width: scroller.width
            height: screen.patternTab === 1 ? editorEnd.implicitHeight + 12 + screen.pagePadding : screen.pagePadding

            Rectangle {
                visible: screen.patternTab === 1
                x: (scroller.width - screen.contentWidth) / 2
                width: screen.contentWidth
                height: editorEnd.implicitHeight + 12
                radius: Theme.cardRadius
                color: Theme.cardColor
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    height: parent.radius
                    color: parent.color
                }
            }

            ColumnLayout {
                id: editorEnd
                objectName: "workShiftCustomEditor"
                visible: screen.patternTab === 1
                x: (scroller.width - screen.contentWidth) / 2 + 12
                width: screen.contentWidth - 24
                spacing: 8

                Button {
                    id: addDay
                    objectName: "work-shift-add-next-day"
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    implicitHeight: 48
                    enabled: shifts.canAddDay
                    onClicked: shifts.addCustomDay()
                    contentItem: Row {
                        spacing: 8
                        anchors.centerIn: parent
                        AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "add"; size: 20; color: Theme.colors.primary }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: screen.text("workShiftAddDay")
                            textFormat: Text.PlainText
                            font: Theme.text.labelLarge.font
                            color: Theme.colors.primary
                        }
                    }
                    background: Rectangle {
                        radius: 14
                        color: addDay.down ? Theme.colors.surfaceContainerHigh : "transparent"
                        border.width: 1
                        border.color: Theme.colors.outline
                    }
                }

                Text {
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    text: screen.text("workShiftCustomHint")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.text.settingsHint.font
                    color: Theme.text.settingsHint.color
                    horizontalAlignment: Text.AlignLeft
                }

                FilledButton {
                    objectName: "workShiftUsePattern"
                    visible: !shifts.isCustom
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    text: screen.text("workShiftUsePattern")
                    onClicked: shifts.useCustomPattern()
                }
            }
        }
    }

    ShellSnackBar { id: snack }
}
