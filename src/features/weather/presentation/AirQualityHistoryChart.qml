import QtQuick
import QtQuick.Controls.Basic
import Orvanta

// The year's history: a scale (top, half, 0) and a scrolling row of columns,
// each a bar stacked in the band colours with its label and caption below;
// the description is the column's tooltip and accessible name.
Item {
    id: chart

    property var points: []
    property var scaleLabels: []
    property real scaleTop: 50

    readonly property real columnWidth: Math.max(52, 5 * 11 * Theme.textScale)
    readonly property real barWidth: 0.46 * columnWidth
    readonly property real plotHeight: 138
    readonly property color gridColor: Theme.colors.outlineVariant ? Theme.colors.outlineVariant : Theme.colors.onBackground

    objectName: "airHistoryChart"
    implicitHeight: strip.height + 12

    Item {
        id: scale
        // Anchored so that it stands at the end of the columns' start side
        // (the right right to left).
        anchors.left: parent.left
        width: 36
        height: chart.plotHeight
        Repeater {
            model: chart.scaleLabels
            delegate: Text {
                required property string modelData
                required property int index
                y: index === 0 ? 0 : index === 1 ? chart.plotHeight / 2 - height / 2 : chart.plotHeight - height
                width: scale.width
                height: implicitHeight
                text: modelData
                textFormat: Text.PlainText
                font: Theme.text.labelSmall.font
                color: Theme.colors.onSurfaceVariant
                horizontalAlignment: Text.AlignRight
            }
        }
    }

    Flickable {
        id: strip
        objectName: "airHistoryStrip"
        anchors.left: scale.right
        anchors.leftMargin: 4
        anchors.right: parent.right
        height: columns.height + 12
        contentWidth: columns.width
        contentHeight: columns.height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        readonly property bool rightToLeft: Localization.rightToLeft
        function toStart() { contentX = rightToLeft ? Math.max(0, contentWidth - width) : 0 }
        onContentWidthChanged: toStart()
        onWidthChanged: toStart()
        ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AlwaysOn }

        Row {
            id: columns
            Repeater {
                model: chart.points
                delegate: Item {
                    id: column
                    required property var modelData
                    required property int index
                    objectName: "airHistoryColumn" + index
                    width: chart.columnWidth
                    height: chart.plotHeight + labels.implicitHeight + 4
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData.description
                    ToolTip.visible: hover.hovered
                    ToolTip.text: modelData.description
                    HoverHandler { id: hover }

                    Repeater {
                        model: [0, 69, 137]
                        delegate: Rectangle {
                            required property int modelData
                            width: column.width
                            height: 1
                            y: chart.plotHeight - 1 - modelData
                            color: chart.gridColor
                        }
                    }
                    AqiStackedBar {
                        objectName: "airHistoryBar"
                        visible: column.modelData.value !== undefined && column.modelData.value !== null
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: chart.plotHeight - height
                        width: chart.barWidth
                        height: visible ? Math.max(2, column.modelData.value / chart.scaleTop * chart.plotHeight) : 0
                        value: visible ? column.modelData.value : 0
                    }
                    Column {
                        id: labels
                        y: chart.plotHeight + 4
                        width: parent.width
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: column.modelData.label
                            textFormat: Text.PlainText
                            font: Theme.text.labelSmall.font
                            color: Theme.colors.onSurface
                        }
                        Text {
                            visible: !!column.modelData.caption
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: column.modelData.caption || ""
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Theme.text.labelSmall.font
                            color: Theme.colors.onSurfaceVariant
                        }
                    }
                }
            }
        }
    }
}
