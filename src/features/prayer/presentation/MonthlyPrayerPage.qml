import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// One month of the monthly prayer times: a card per day with its hijri date
// (red on holidays, in the primary colour today), its solar hijri date and a
// two-row table of the visible times; only a hint when no time is visible.
Item {
    id: page

    property int pageIndex: 0
    property var visibleTimes: []
    property real sidePadding: 16
    // Where each month's list was left, by page index; shared by the pages of
    // one screen, so a month shown again opens where it was left.
    property var scrollMemory: null
    readonly property alias days: pageModel.days
    readonly property alias list: list

    MonthlyPrayerPageModel {
        id: pageModel
        index: page.pageIndex
        visibleTimes: page.visibleTimes
    }

    Text {
        objectName: "monthlyNoTime"
        anchors.centerIn: parent
        width: parent.width - 2 * page.sidePadding
        visible: page.visibleTimes.length === 0
        text: Localization.texts.text("monthlyPrayerNoTime")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font: Theme.text.bodyLarge.font
        color: Theme.colors.onSurfaceVariant
    }

    ListView {
        id: list
        objectName: "monthlyDays"
        anchors.fill: parent
        visible: page.visibleTimes.length > 0
        clip: true
        spacing: 8
        topMargin: 12
        bottomMargin: 12
        boundsBehavior: Flickable.StopAtBounds
        model: pageModel.days
        // Days are made as they come into view, never ahead in the
        // background: the pager drops a month as soon as it leaves, and days
        // still being made then would be abandoned half made.
        cacheBuffer: 0

        // The place is kept when the user scrolls or the page goes away, and
        // put back when the days arrive (also after a rebuild of the days,
        // which would otherwise send the list to its top).
        function remember() {
            if (page.scrollMemory && count > 0) page.scrollMemory[page.pageIndex] = contentY - originY
        }
        function restore() {
            if (!page.scrollMemory || count === 0 || moving) return
            const kept = page.scrollMemory[page.pageIndex]
            if (kept === undefined) return
            contentY = originY + kept
            returnToBounds()
        }
        onMovementEnded: remember()
        onCountChanged: Qt.callLater(restore)
        onModelChanged: Qt.callLater(restore)
        Component.onDestruction: remember()

        delegate: Rectangle {
            id: card
            required property var modelData
            required property int index
            objectName: "monthlyDay_" + modelData.day
            x: Math.max(page.sidePadding, (list.width - width) / 2)
            width: Math.min(840, list.width - 2 * page.sidePadding)
            implicitHeight: cardColumn.implicitHeight + 24
            radius: Theme.cardRadius
            color: Theme.cardColor

            ColumnLayout {
                id: cardColumn
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 8

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Text {
                        objectName: "monthlyHeading"
                        text: card.modelData.heading
                        textFormat: Text.PlainText
                        font: Theme.text.titleSmall.font
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 10
                        color: card.modelData.holiday ? (Theme.dark ? "#FF8A80" : "#D32F2F")
                               : card.modelData.today ? Theme.colors.primary : Theme.colors.onSurface
                        Accessible.role: Accessible.Heading
                    }
                    Text {
                        Layout.fillWidth: true
                        text: card.modelData.solar
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Theme.text.bodySmall.font
                        color: Theme.colors.onSurfaceVariant
                        horizontalAlignment: Text.AlignLeft
                    }
                }

                // Two rows, a column per visible time, lines around and between
                // the cells. The lines between are drawn over the cells, so no
                // cell corner pokes out of the rounded frame.
                Item {
                    id: tableFrame
                    Layout.fillWidth: true
                    implicitHeight: table.implicitHeight
                    readonly property int columns: card.modelData.cells.length
                    readonly property real headerHeight: Math.ceil(labelMetrics.height) + 12
                    FontMetrics { id: labelMetrics; font: Theme.text.labelSmall.font }

                    GridLayout {
                        id: table
                        width: parent.width
                        columns: tableFrame.columns
                        rowSpacing: 0
                        columnSpacing: 0

                        Repeater {
                            model: card.modelData.cells
                            Item {
                                required property var modelData
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                implicitHeight: tableFrame.headerHeight
                                Text {
                                    id: shortLabel
                                    anchors.centerIn: parent
                                    text: parent.modelData.short
                                    textFormat: Text.PlainText
                                    font: Theme.text.labelSmall.font
                                    color: Theme.colors.primary
                                    Accessible.ignored: true
                                }
                            }
                        }
                        Repeater {
                            model: card.modelData.cells
                            Item {
                                required property var modelData
                                objectName: "monthlyCell_" + modelData.time
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                implicitHeight: value.implicitHeight + 12
                                Accessible.role: Accessible.StaticText
                                Accessible.name: modelData.accessible
                                Text {
                                    id: value
                                    anchors.centerIn: parent
                                    width: parent.width - 4
                                    text: parent.modelData.value
                                    textFormat: Text.PlainText
                                    horizontalAlignment: Text.AlignHCenter
                                    LayoutMirroring.enabled: false
                                    fontSizeMode: Text.HorizontalFit
                                    minimumPixelSize: 8
                                    font.family: Theme.text.titleMedium.font.family
                                    font.pixelSize: Theme.text.titleMedium.font.pixelSize * pageModel.timeScale
                                    font.bold: true
                                    color: Theme.colors.onSurface
                                    Accessible.ignored: true
                                }
                            }
                        }
                    }

                    // Between the two rows.
                    Rectangle {
                        y: tableFrame.headerHeight
                        width: parent.width
                        height: 1
                        color: Theme.colors.outline
                    }
                    // Between the columns (equal widths).
                    Repeater {
                        model: Math.max(0, tableFrame.columns - 1)
                        Rectangle {
                            required property int index
                            x: Math.round((index + 1) * tableFrame.width / tableFrame.columns)
                            width: 1
                            height: tableFrame.height
                            color: Theme.colors.outline
                        }
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 14
                        color: "transparent"
                        border.width: 1
                        border.color: Theme.colors.outline
                    }
                }
            }
        }
    }
}
