import QtQuick
import QtQuick.Layouts
import Orvanta

// How one home-screen widget looks: a card drawn from a preview model (its
// configuration and the values derived from the snapshot). It holds no state
// and handles no input; the page around it decides what a tap does.
//
//   HomeWidgetPreview { preview: gallery.previews[0]; width: 320 }
//
// `offeredHeight` is the height the parent offers (-1: unbounded); a
// `glance` card offered less than 120 is drawn in its compact form.
Item {
    id: card
    objectName: "homeWidgetPreview_" + kind

    property HomeWidgetPreviewModel preview: null
    property real offeredHeight: -1

    readonly property string kind: preview ? preview.kind : ""
    readonly property bool compact: kind === "glance" && offeredHeight >= 0 && offeredHeight < 120
    readonly property real padding: 14
    readonly property color fg: preview ? preview.foreground : "white"
    readonly property var labels: preview ? preview.labels : ({})

    // A text size of the card: the given size × fontScale × the kind's scale.
    function px(size) { return preview ? size * preview.fontScale * preview.kindScale : size }
    function label(key) { return labels[key] !== undefined ? labels[key] : key }

    implicitWidth: 320
    implicitHeight: preview && preview.airQuality ? (air.item ? air.item.implicitHeight : 0)
                                                  : column.implicitHeight + 2 * padding

    component CardText: Text {
        property real size: 13
        property bool bold: false
        property bool muted: false
        property color tint: "transparent"
        textFormat: Text.PlainText
        font.pixelSize: Math.max(1, card.px(size))
        font.weight: bold ? Font.Bold : Font.Normal
        color: tint.a > 0 ? tint : muted ? card.preview.muted : card.fg
        elide: Text.ElideRight
        wrapMode: Text.Wrap
        maximumLineCount: 2
        horizontalAlignment: Text.AlignHCenter
        lineHeight: card.kind === "glance" ? 1.05 : 1
    }

    component ToolDisc: Rectangle {
        property string icon
        property bool compactForm: false
        implicitWidth: compactForm ? 22 : 26
        implicitHeight: implicitWidth
        radius: implicitWidth / 2
        color: card.preview ? card.preview.toolDisc : "transparent"
        AppIcon {
            anchors.centerIn: parent
            name: parent.icon
            size: parent.compactForm ? 12 : 13
            color: card.fg
        }
    }

    component ToolPair: Row {
        spacing: 4
        ToolDisc { icon: "refresh" }
        ToolDisc { icon: "tune" }
    }

    component ProgressLine: Rectangle {
        property real progress: 0
        property color ink: card.fg
        property real barRadius: 0
        radius: barRadius
        Rectangle {
            height: parent.height
            width: parent.width * Math.max(0, Math.min(1, parent.progress))
            radius: parent.barRadius
            color: parent.ink
            x: card.LayoutMirroring.enabled ? parent.width - width : 0
        }
    }

    WidgetCardBackground {
        visible: card.preview !== null && !card.preview.airQuality
        anchors.fill: parent
        anchors.margins: -inset
        // The shadow reaches 15 below the card (6 down, 9 of blur).
        inset: 16
        diagonal: true
        start: card.preview ? card.preview.gradientStart : "transparent"
        middle: card.preview ? card.preview.gradientMiddle : "transparent"
        end: card.preview ? card.preview.gradientEnd : "transparent"
        border: card.preview ? card.preview.border : "transparent"
        shadow: card.preview ? card.preview.shadow : "transparent"
    }

    ColumnLayout {
        id: column
        visible: card.preview !== null && !card.preview.airQuality
        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding
        spacing: 2

        Loader {
            objectName: "previewHeader"
            Layout.fillWidth: true
            active: card.kind !== "qibla" && card.kind !== ""
            sourceComponent: {
                switch (card.kind) {
                case "weather": case "outlook": case "calendar": return titleHeader
                case "hourly": case "daily": return chartHeader
                case "week": return weekHeader
                case "prayers": return prayersHeader
                case "glance": return glanceHeader
                case "band": return bandHeader
                }
                return null
            }
        }

        // The lines below that a kind does not show keep an empty text:
        // laying out hidden text would only slow the gallery down.
        CardText {
            objectName: "previewClockLine"
            Layout.fillWidth: true
            visible: (card.kind === "outlook" || card.kind === "calendar") && card.preview.showClock
            text: visible ? card.preview.clock : ""
            size: 36
            bold: true
            maximumLineCount: 1
        }

        CardText {
            objectName: "previewTitle"
            Layout.fillWidth: true
            visible: ["weather", "hourly", "outlook", "calendar"].indexOf(card.kind) >= 0
                     || (card.kind === "daily" && card.preview.headerDate)
            text: visible ? card.preview.title : ""
            size: 12
        }

        CardText {
            objectName: "previewLocation"
            Layout.fillWidth: true
            visible: ["weather", "outlook", "calendar"].indexOf(card.kind) >= 0
            text: visible ? card.preview.location : ""
            size: 11
            muted: true
        }

        CardText {
            objectName: "previewExampleNote"
            Layout.fillWidth: true
            visible: card.kind === "band"
            text: visible ? card.label("example") : ""
            size: 9
            muted: true
            maximumLineCount: 1
        }

        Item {
            Layout.fillWidth: true
            visible: card.kind !== "band" && card.kind !== "prayers" && !(card.kind === "glance" && card.compact)
            implicitHeight: 4
        }

        Loader {
            objectName: "previewBody"
            Layout.fillWidth: true
            active: card.kind !== "band" && card.kind !== ""
            sourceComponent: {
                switch (card.kind) {
                case "weather": return weatherBody
                case "hourly": case "daily": case "week": return chartBody
                case "outlook": return outlookBody
                case "calendar": return monthBody
                case "prayers": return prayersBody
                case "glance": return glanceBody
                case "qibla": return qiblaBody
                }
                return null
            }
        }

        CardText {
            objectName: "prayer_detail"
            Layout.fillWidth: true
            Layout.topMargin: 4
            visible: card.kind !== "qibla" && card.kind !== "band" && !card.compact && card.preview !== null
                     && card.preview.showOccasions
            text: visible ? card.preview.occasionText : ""
            size: card.kind === "prayers" ? 10 : card.kind === "glance" ? 12 : 11
            maximumLineCount: card.kind === "prayers" ? 4 : card.kind === "glance" ? 3 : 2
        }

        CardText {
            objectName: "previewMoon"
            Layout.fillWidth: true
            visible: card.kind !== "qibla" && card.kind !== "band" && !card.compact && card.preview !== null
                     && card.preview.showMoon
            text: visible ? "☾ " + card.label("moon") : ""
            size: card.kind === "prayers" ? 10 : card.kind === "glance" ? 12 : 11
        }
    }

    // Made only for the two air-quality kinds: its dials and bars are painted
    // even while hidden.
    Loader {
        id: air
        active: card.preview !== null && card.preview.airQuality
        width: card.width
        sourceComponent: AirWidgetPreview {
            width: card.width
            preview: card.preview
        }
    }

    // Headers ------------------------------------------------------------

    Component {
        id: titleHeader
        RowLayout {
            spacing: 6
            Text {
                Layout.fillWidth: true
                text: card.preview.kindTitle
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: Qt.rgba(card.fg.r, card.fg.g, card.fg.b, 0.8)
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
            CardText {
                visible: card.kind !== "calendar"
                text: card.label("example")
                size: 10
                muted: true
                maximumLineCount: 1
                horizontalAlignment: Text.AlignRight
                Layout.maximumWidth: card.width * 0.45
            }
            ToolPair {}
        }
    }

    Component {
        id: chartHeader
        RowLayout {
            spacing: 6
            CardText {
                visible: card.preview.showClock
                text: card.preview.clock
                size: 22
                bold: true
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
            }
            CardText {
                Layout.fillWidth: true
                text: card.preview.location
                size: 13
                maximumLineCount: 1
            }
            CardText {
                text: card.label("example")
                size: 10
                muted: true
                maximumLineCount: 1
                horizontalAlignment: Text.AlignRight
                Layout.maximumWidth: card.width * 0.35
            }
            ToolPair {}
        }
    }

    Component {
        id: weekHeader
        RowLayout {
            spacing: 6
            CardText {
                Layout.fillWidth: true
                text: card.preview.location
                size: 13
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
            }
            CardText {
                visible: card.preview.showClock
                text: card.preview.clock
                size: 14
                bold: true
                maximumLineCount: 1
            }
            CardText {
                text: card.label("example")
                size: 9
                muted: true
                maximumLineCount: 1
                horizontalAlignment: Text.AlignRight
                Layout.maximumWidth: card.width * 0.35
            }
            ToolPair {}
        }
    }

    Component {
        id: prayersHeader
        // Left to right in every language: the clock stays on the left.
        RowLayout {
            objectName: "prayersHeader"
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true
            spacing: 6
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                RowLayout {
                    id: clockRow
                    Layout.fillWidth: true
                    spacing: 4
                    CardText {
                        objectName: "prayersClock"
                        visible: card.preview.showClock
                        Layout.preferredWidth: clockRow.width * 3 / 5
                        text: card.preview.clock
                        size: 37
                        bold: true
                        maximumLineCount: 1
                        wrapMode: Text.NoWrap
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 8
                        horizontalAlignment: Text.AlignLeft
                    }
                    CardText {
                        Layout.fillWidth: true
                        Layout.preferredWidth: clockRow.width * 2 / 5
                        text: card.preview.title
                        size: 14
                        maximumLineCount: 1
                        wrapMode: Text.NoWrap
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 6
                        horizontalAlignment: Text.AlignRight
                    }
                }
                CardText {
                    Layout.fillWidth: true
                    visible: card.preview.datesLine.length > 0
                    text: card.preview.datesLine
                    size: 9
                    muted: true
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 6
                    horizontalAlignment: Text.AlignRight
                }
            }
            Column {
                spacing: 4
                ToolDisc { icon: "refresh"; compactForm: true }
                ToolDisc { icon: "tune"; compactForm: true }
            }
        }
    }

    Component {
        id: glanceHeader
        RowLayout {
            spacing: 4
            implicitHeight: card.compact ? 20 : 26
            Item {
                Layout.preferredWidth: card.width < 234 ? 54 : 90
                Layout.fillHeight: true
                objectName: "glanceClockBox"
                CardText {
                    anchors.fill: parent
                    visible: card.preview.showClock
                    text: card.preview.clock
                    size: 18
                    bold: true
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap
                    fontSizeMode: Text.Fit
                    minimumPixelSize: 6
                    verticalAlignment: Text.AlignVCenter
                }
            }
            CardText {
                Layout.fillWidth: true
                text: card.preview.location
                size: 12
                muted: true
                maximumLineCount: 1
            }
            Row {
                Layout.preferredWidth: 90
                layoutDirection: Qt.RightToLeft
                spacing: 4
                ToolDisc { icon: "tune"; compactForm: card.compact }
                ToolDisc { icon: "refresh"; compactForm: card.compact }
                CardText {
                    objectName: "glance_refresh_stamp"
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.preview.clock
                    size: 8
                    muted: true
                    maximumLineCount: 1
                }
            }
        }
    }

    Component {
        id: bandHeader
        // Left to right in every language: the clock stays on the left.
        RowLayout {
            id: band
            objectName: "bandHeader"
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true
            implicitHeight: 54
            spacing: 4
            readonly property real part: (width - 2 * spacing - 26) / 10
            Text {
                Layout.preferredWidth: band.part * 4
                Layout.fillHeight: true
                text: card.preview.showClock ? card.preview.clock : ""
                textFormat: Text.PlainText
                font.pixelSize: 54 * card.preview.fontScale
                font.weight: Font.Bold
                lineHeight: 1.0
                fontSizeMode: Text.Fit
                minimumPixelSize: 8
                color: card.fg
                horizontalAlignment: Text.AlignLeft
                verticalAlignment: Text.AlignVCenter
            }
            Text {
                Layout.preferredWidth: band.part * 2
                text: card.preview.shortTitle
                textFormat: Text.PlainText
                font.pixelSize: 13 * Math.max(0.65, Math.min(card.preview.fontScale, (band.part * 2 - 4) / 49))
                color: card.fg
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
                LayoutMirroring.enabled: card.preview.rightToLeft
            }
            ColumnLayout {
                Layout.preferredWidth: band.part * 4
                spacing: 0
                Row {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.maximumHeight: 32
                    spacing: 4
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: card.preview.weatherIcon
                        size: 20 * card.preview.fontScale
                        color: card.fg
                    }
                    CardText {
                        text: card.preview.temperature
                        size: 26
                        bold: true
                        maximumLineCount: 1
                        wrapMode: Text.NoWrap
                    }
                }
                Text {
                    Layout.fillWidth: true
                    text: card.preview.location
                    textFormat: Text.PlainText
                    font.pixelSize: 11 * card.preview.fontScale
                    color: card.preview.muted
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignHCenter
                }
            }
            Column {
                spacing: 4
                ToolDisc { icon: "refresh"; compactForm: true }
                ToolDisc { icon: "tune"; compactForm: true }
            }
        }
    }

    // Bodies -------------------------------------------------------------

    Component {
        id: weatherBody
        RowLayout {
            spacing: 8
            CardText {
                Layout.fillWidth: true
                visible: card.preview.showClock
                text: card.preview.clock
                size: 44
                bold: true
                maximumLineCount: 1
                wrapMode: Text.NoWrap
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 8
                horizontalAlignment: Text.AlignLeft
            }
            Item { Layout.fillWidth: !card.preview.showClock }
            Rectangle {
                radius: 18
                color: Qt.rgba(card.fg.r, card.fg.g, card.fg.b, 0.08)
                implicitWidth: weatherColumn.implicitWidth + 20
                implicitHeight: weatherColumn.implicitHeight + 12
                ColumnLayout {
                    id: weatherColumn
                    anchors.centerIn: parent
                    spacing: 0
                    RowLayout {
                        Layout.alignment: Qt.AlignHCenter
                        spacing: 4
                        AppIcon { name: card.preview.weatherIcon; size: card.px(26); color: card.fg }
                        CardText {
                            objectName: "previewTemperature"
                            text: card.preview.temperature
                            size: 28
                            bold: true
                            maximumLineCount: 1
                            wrapMode: Text.NoWrap
                        }
                    }
                    CardText {
                        Layout.alignment: Qt.AlignHCenter
                        text: card.preview.weatherLabel
                        size: 11
                        muted: true
                        maximumLineCount: 1
                    }
                }
            }
        }
    }

    Component {
        id: chartBody
        WidgetForecastChart {
            preview: card.preview
            daily: card.kind !== "hourly"
            textScale: card.preview.fontScale * (card.kind === "week" ? 1 : 1.2)
            chartHeight: card.kind === "daily" ? 112 : 92
            dayNumbers: card.kind === "daily" && card.preview.showDate
        }
    }

    Component {
        id: outlookBody
        RowLayout {
            spacing: 8
            Repeater {
                model: card.preview.outlook
                delegate: ColumnLayout {
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: 2
                    CardText { Layout.fillWidth: true; text: modelData.label; size: 11; muted: true; maximumLineCount: 1 }
                    AppIcon {
                        Layout.alignment: Qt.AlignHCenter
                        name: modelData.icon
                        size: 25 * card.preview.kindScale
                        color: card.fg
                    }
                    CardText { Layout.fillWidth: true; text: modelData.value; size: 17; bold: true; maximumLineCount: 1 }
                }
            }
        }
    }

    Component {
        id: monthBody
        ColumnLayout {
            spacing: 2
            CardText {
                Layout.fillWidth: true
                text: card.preview.otherDates
                size: 10
                muted: true
            }
            GridLayout {
                objectName: "monthGrid"
                Layout.fillWidth: true
                columns: 7
                rowSpacing: 1
                columnSpacing: 1
                Repeater {
                    model: card.preview.weekdays
                    delegate: CardText {
                        required property string modelData
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        text: modelData
                        size: 10
                        muted: true
                        maximumLineCount: 1
                    }
                }
                Repeater {
                    objectName: "monthCells"
                    model: card.preview.monthCells
                    delegate: Rectangle {
                        required property string modelData
                        required property int index
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        implicitHeight: dayText.implicitHeight + 2
                        radius: 8
                        color: index === card.preview.todayCell ? Qt.rgba(card.fg.r, card.fg.g, card.fg.b, 0.2)
                                                               : "transparent"
                        CardText {
                            id: dayText
                            anchors.centerIn: parent
                            text: parent.modelData
                            size: 11 * card.preview.dayNumberScale / card.preview.fontScale
                            maximumLineCount: 1
                        }
                    }
                }
            }
        }
    }

    Component {
        id: prayersBody
        ColumnLayout {
            spacing: 6
            Rectangle {
                objectName: "prayer_remaining_chip"
                visible: card.preview.hasNextPrayer
                Layout.fillWidth: true
                radius: 18
                color: card.preview.chipBackground
                implicitHeight: chipText.implicitHeight + 14
                CardText {
                    id: chipText
                    x: 12
                    y: 5
                    width: parent.width - 24
                    text: card.preview.chipText
                    size: 13
                    bold: true
                    tint: card.preview.countdown
                    maximumLineCount: 1
                }
                ProgressLine {
                    anchors.left: chipText.left
                    anchors.right: chipText.right
                    anchors.top: chipText.bottom
                    anchors.topMargin: 2
                    height: 2
                    progress: card.preview.chipProgress
                    ink: card.preview.countdown
                    color: Qt.rgba(card.preview.countdown.r, card.preview.countdown.g, card.preview.countdown.b, 0.18)
                }
            }
            RowLayout {
                objectName: "prayerRow"
                Layout.fillWidth: true
                spacing: 2
                Repeater {
                    model: card.preview.prayerRow
                    delegate: ColumnLayout {
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        spacing: 0
                        Text {
                            Layout.fillWidth: true
                            text: modelData.name
                            textFormat: Text.PlainText
                            font.pixelSize: Math.max(9, Math.min(18, 12.5 * card.preview.fontScale * 1.2))
                            font.weight: modelData.next ? Font.Bold : Font.Normal
                            color: modelData.next ? card.preview.accent : Qt.rgba(card.fg.r, card.fg.g, card.fg.b, 0.8)
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignHCenter
                        }
                        CardText {
                            Layout.fillWidth: true
                            text: modelData.time
                            size: 15.5 * card.preview.prayerTimeScale / card.preview.fontScale
                            bold: true
                            tint: modelData.next ? card.preview.accent : card.fg
                            maximumLineCount: 1
                            wrapMode: Text.NoWrap
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 6
                        }
                    }
                }
            }
        }
    }

    Component {
        id: glanceBody
        ColumnLayout {
            spacing: 4
            Rectangle {
                objectName: "glanceCountdown"
                Layout.fillWidth: true
                radius: 18
                color: Qt.rgba(card.fg.r, card.fg.g, card.fg.b, 0.1)
                implicitHeight: card.compact ? 20 : countdownRow.implicitHeight + 8
                RowLayout {
                    id: countdownRow
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    spacing: 6
                    Text {
                        objectName: "glanceRemaining"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        text: card.preview.remaining
                        textFormat: Text.PlainText
                        font.pixelSize: (card.compact ? 22 : 28) * card.preview.fontScale
                        font.weight: Font.Bold
                        lineHeight: 1.05
                        fontSizeMode: Text.Fit
                        minimumPixelSize: 6
                        color: card.preview.countdown
                        horizontalAlignment: Text.AlignLeft
                        verticalAlignment: Text.AlignVCenter
                    }
                    Text {
                        text: card.preview.caption
                        textFormat: Text.PlainText
                        font.pixelSize: (card.compact ? 11 : 13) * card.preview.fontScale
                        font.weight: Font.Medium
                        color: card.preview.countdown
                        elide: Text.ElideRight
                        Layout.maximumWidth: countdownRow.width * 0.6
                    }
                }
            }
            ProgressLine {
                Layout.fillWidth: true
                implicitHeight: 3
                barRadius: 8
                progress: card.preview.glanceProgress
                ink: card.preview.countdown
                color: Qt.rgba(card.fg.r, card.fg.g, card.fg.b, 0.16)
            }
            RowLayout {
                objectName: "glanceBottomRow"
                visible: !card.compact
                Layout.fillWidth: true
                spacing: 6
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    CardText {
                        Layout.fillWidth: true
                        text: card.preview.title
                        size: 15
                        bold: true
                        maximumLineCount: 1
                        horizontalAlignment: Text.AlignLeft
                    }
                    CardText {
                        Layout.fillWidth: true
                        text: card.label("example")
                        size: 8
                        muted: true
                        maximumLineCount: 1
                        horizontalAlignment: Text.AlignLeft
                    }
                }
                AppIcon { name: card.preview.weatherIcon; size: 19 * card.preview.fontScale; color: card.fg }
                CardText {
                    text: card.preview.temperature
                    size: 24
                    bold: true
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap
                }
            }
        }
    }

    Component {
        id: qiblaBody
        ColumnLayout {
            spacing: 4
            AppIcon {
                Layout.alignment: Qt.AlignHCenter
                name: "explore"
                size: 36 * card.preview.fontScale
                color: card.fg
            }
            Text {
                Layout.fillWidth: true
                text: card.label("qibla")
                textFormat: Text.PlainText
                font.pixelSize: 13 * card.preview.fontScale
                font.weight: Font.Bold
                color: card.fg
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }
}
