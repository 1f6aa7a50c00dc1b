import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// The shown day (the selected day, else today): its label, the day in the
// primary calendar in large type, the other calendars, its occasion lines, a
// button to add an event for it and a share button.
Item {
    id: card
    objectName: "todayDatesCard"

    signal openRoute(string path, var extra)
    signal message(string text)
    readonly property alias model: today
    // The occasion details sheet, made the first time an occasion is tapped.
    readonly property alias detailsSheet: details.item
    // The card's colour over the page, and the holiday tag's over the card.
    readonly property color face: Qt.tint(Theme.scaffoldBackground, Qt.rgba(Theme.colors.primaryContainer.r,
                                          Theme.colors.primaryContainer.g, Theme.colors.primaryContainer.b, 0.8))
    readonly property color tagFace: Qt.tint(face, Qt.rgba(Theme.holiday.r, Theme.holiday.g, Theme.holiday.b, 0.12))
    // The text colours, each lifted only where it would fall below 4.5:1 on
    // the card (the holiday red on a dark container, for one).
    readonly property color ink: Theme.readableOn(Theme.colors.onPrimaryContainer, face)
    readonly property color holidayColor: Theme.readableOn(Theme.holiday, [face, tagFace])
    // The softer texts (calendar names, descriptions) at their see-through
    // strength over the card, lifted the same way.
    readonly property color inkSoft: Theme.readableOn(Qt.tint(face, Qt.rgba(ink.r, ink.g, ink.b, 0.8)), face)
    readonly property color inkFaint: Theme.readableOn(Qt.tint(face, Qt.rgba(ink.r, ink.g, ink.b, 0.75)), face)

    implicitHeight: content.implicitHeight + 32

    TodayCardModel {
        id: today
        dark: Theme.dark
        onSurface: Theme.colors.onSurface
        onShareFailed: card.message(Localization.texts.text("todayShareFailed"))
    }

    Rectangle {
        anchors.fill: parent
        radius: Theme.cardRadius
        color: card.face
    }

    component Divider: Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: Qt.rgba(card.ink.r, card.ink.g, card.ink.b, 0.15)
    }
    component CalculationButton: IconButton {
        objectName: "calculationButton"
        iconName: "tune"
        label: Localization.texts.text("settingsCalculationTitle")
        implicitWidth: 36
        implicitHeight: 36
        onClicked: card.openRoute("/settings/calculations", false)
    }

    ColumnLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            Text {
                objectName: "todayDayLabel"
                Layout.fillWidth: true
                text: today.dayLabel
                textFormat: Text.PlainText
                font: Theme.text.labelLarge.font
                color: card.ink
                horizontalAlignment: Text.AlignLeft
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            IconButton {
                id: shareButton
                objectName: "todayShare"
                iconName: "share"
                label: Localization.texts.text("todayShare")
                onClicked: {
                    const at = shareButton.mapToItem(null, 0, 0)
                    today.share(at.x, at.y, shareButton.width, shareButton.height)
                }
            }
        }

        RowLayout {
            objectName: "todayPrimaryDate"
            Layout.fillWidth: true
            spacing: 12
            Accessible.role: Accessible.StaticText
            Accessible.name: today.primaryAccessible
            Item {
                visible: today.primaryIsHijri
                implicitWidth: 36
                implicitHeight: 36
                // Always on the physical left.
                Layout.alignment: Qt.AlignVCenter
                CalculationButton { anchors.centerIn: parent }
            }
            Text {
                objectName: "todayDayNumber"
                text: today.dayNumber
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: (Theme.text.displayMedium.font.pixelSize > 0 ? Theme.text.displayMedium.font.pixelSize : 45) * today.dayNumberScale
                font.weight: Font.Bold
                lineHeight: 1.1
                color: card.ink
                Accessible.ignored: true
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Text {
                    objectName: "todayWeekday"
                    Layout.fillWidth: true
                    text: today.weekday
                    textFormat: Text.PlainText
                    font: Theme.text.titleMedium.font
                    color: card.ink
                    horizontalAlignment: Text.AlignLeft
                    Accessible.ignored: true
                }
                Text {
                    Layout.fillWidth: true
                    text: today.monthYear
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.text.titleLarge.font
                    color: card.ink
                    horizontalAlignment: Text.AlignLeft
                    Accessible.ignored: true
                }
            }
        }

        WorkShiftChip {
            objectName: "todayWorkShift"
            visible: today.shiftKind >= 0
            Layout.alignment: Qt.AlignLeft
            Layout.topMargin: 4
            kind: Math.max(0, today.shiftKind)
            label: today.shiftLabel
        }

        Divider { visible: today.secondary.length > 0 }
        Repeater {
            model: today.secondary
            delegate: RowLayout {
                required property var modelData
                required property int index
                objectName: "todaySecondary_" + index
                Layout.fillWidth: true
                spacing: 8
                Item {
                    visible: modelData.hijri
                    implicitWidth: 36
                    implicitHeight: 36
                    CalculationButton { anchors.centerIn: parent }
                }
                Text {
                    text: modelData.name
                    textFormat: Text.PlainText
                    font: Theme.text.bodyMedium.font
                    color: card.inkSoft
                }
                Text {
                    Layout.fillWidth: true
                    text: modelData.date
                    textFormat: Text.PlainText
                    wrapMode: modelData.hijri ? Text.NoWrap : Text.Wrap
                    // Shrunk only when it overflows at full size (see MonthDayCell).
                    fontSizeMode: modelData.hijri && width > 0 && implicitWidth > width ? Text.HorizontalFit : Text.FixedSize
                    minimumPixelSize: 9
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.text.bodyLarge.font.pixelSize
                    font.weight: Font.DemiBold
                    color: card.ink
                    horizontalAlignment: Text.AlignLeft
                }
            }
        }

        Divider {}
        Text {
            text: Localization.texts.text("homeOccasions")
            textFormat: Text.PlainText
            font: Theme.text.titleSmall.font
            color: card.ink
            horizontalAlignment: Text.AlignLeft
            Layout.fillWidth: true
        }
        Text {
            objectName: "todayNoOccasions"
            visible: today.noOccasions
            Layout.fillWidth: true
            text: Localization.texts.text("todayNoOccasions")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.text.bodyMedium.font
            color: card.inkSoft
            horizontalAlignment: Text.AlignLeft
        }
        Repeater {
            model: today.lines
            delegate: Item {
                id: line
                required property var modelData
                required property int index
                objectName: "todayLine_" + index
                Layout.fillWidth: true
                implicitHeight: lineRow.implicitHeight + 4
                Accessible.role: modelData.occasionId >= 0 ? Accessible.Button : Accessible.StaticText
                Accessible.name: modelData.accessibleLabel

                RowLayout {
                    id: lineRow
                    y: 2
                    width: parent.width
                    spacing: 8
                    Item {
                        Layout.alignment: Qt.AlignTop
                        Layout.topMargin: 7
                        implicitWidth: 16
                        implicitHeight: 16
                        Rectangle {
                            visible: !line.modelData.holiday
                            anchors.centerIn: parent
                            width: 8; height: 8; radius: 4
                            color: Theme.colors.primary
                        }
                        AppIcon {
                            visible: line.modelData.holiday
                            anchors.centerIn: parent
                            name: "flag"
                            size: 16
                            color: card.holidayColor
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        OccasionTitleView {
                            objectName: "todayLineTitle"
                            visible: line.modelData.styled
                            Layout.fillWidth: true
                            text: line.modelData.title
                            hasFill: line.modelData.hasFill
                            fill: line.modelData.fill
                            textColor: line.modelData.textColor
                            bold: line.modelData.bold
                            moodIcon: line.modelData.moodIcon
                            moodTooltip: line.modelData.moodTooltip
                            iconColor: line.modelData.iconColor
                        }
                        Text {
                            objectName: "todayLineText"
                            visible: !line.modelData.styled
                            Layout.fillWidth: true
                            text: line.modelData.title
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.text.bodyMedium.font.pixelSize
                            font.weight: line.modelData.holiday ? Font.DemiBold : Font.Normal
                            color: line.modelData.holiday ? card.holidayColor : card.ink
                            horizontalAlignment: Text.AlignLeft
                        }
                        Text {
                            visible: line.modelData.description.length > 0
                            Layout.fillWidth: true
                            text: line.modelData.description
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: Theme.text.bodySmall.font
                            color: card.inkFaint
                            horizontalAlignment: Text.AlignLeft
                        }
                    }
                    Rectangle {
                        objectName: "todayHolidayTag"
                        visible: line.modelData.holiday
                        Layout.alignment: Qt.AlignTop
                        implicitWidth: tag.implicitWidth + 12
                        implicitHeight: tag.implicitHeight + 4
                        radius: 14
                        color: card.tagFace
                        Text {
                            id: tag
                            objectName: "todayHolidayTagText"
                            anchors.centerIn: parent
                            text: line.modelData.holidayTag
                            textFormat: Text.PlainText
                            font: Theme.text.labelSmall.font
                            color: card.holidayColor
                        }
                    }
                }
                TapHandler {
                    enabled: line.modelData.occasionId >= 0
                    onTapped: card.openDetails(line.modelData.occasion, today.dayKey)
                }
            }
        }

        Divider {}
        Text {
            objectName: "todayEventsHeading"
            visible: today.events.length > 0
            Layout.fillWidth: true
            text: Localization.texts.text("dayPersonalEvents")
            textFormat: Text.PlainText
            font: Theme.text.titleSmall.font
            color: card.ink
            horizontalAlignment: Text.AlignLeft
        }
        Repeater {
            model: today.events
            delegate: Item {
                id: eventRow
                required property var modelData
                required property int index
                objectName: "todayEvent_" + index
                Layout.fillWidth: true
                implicitHeight: Math.max(40, eventLine.implicitHeight + 8)
                Accessible.role: Accessible.Button
                Accessible.name: modelData.title + "، " + modelData.time

                Rectangle {
                    anchors.fill: parent
                    radius: 14
                    color: card.ink
                    opacity: eventTap.pressed ? 0.12 : eventHover.hovered ? 0.06 : 0
                }
                RowLayout {
                    id: eventLine
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    spacing: 12
                    AppIcon {
                        objectName: "todayEventIcon"
                        name: "event"
                        size: 20
                        color: eventRow.modelData.color
                        opacity: eventRow.modelData.opacity
                    }
                    Text {
                        Layout.fillWidth: true
                        text: eventRow.modelData.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: Theme.text.bodyMedium.font
                        color: card.ink
                        horizontalAlignment: Text.AlignLeft
                    }
                    Text {
                        objectName: "todayEventTime"
                        text: eventRow.modelData.time
                        textFormat: Text.PlainText
                        font: Theme.text.bodySmall.font
                        color: card.ink
                    }
                }
                HoverHandler { id: eventHover }
                TapHandler {
                    id: eventTap
                    onTapped: card.openRoute(today.eventRoute(eventRow.modelData.id), false)
                }
            }
        }
        TextButton {
            id: eventForDay
            objectName: "todayEventForDay"
            Layout.fillWidth: true
            text: Localization.texts.text("todayEventForDay")
            contentItem: Item {
                implicitWidth: eventForDayRow.implicitWidth
                implicitHeight: eventForDayRow.implicitHeight
                Row {
                    id: eventForDayRow
                    anchors.centerIn: parent
                    spacing: 8
                    AppIcon {
                        id: eventForDayIcon
                        name: "event_available"
                        size: 18
                        color: card.ink
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        objectName: "todayEventForDayLabel"
                        width: Math.min(implicitWidth, eventForDay.availableWidth - eventForDayIcon.width - 8)
                        text: eventForDay.text
                        textFormat: Text.PlainText
                        font: eventForDay.font
                        // Shrunk only when it overflows at full size (see MonthDayCell).
                        fontSizeMode: width > 0 && implicitWidth > width ? Text.HorizontalFit : Text.FixedSize
                        minimumPixelSize: 8
                        maximumLineCount: 1
                        color: card.ink
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
            onClicked: card.openRoute(today.newEventRoute(), false)
        }
    }

    function openDetails(occasion, dayKey) {
        details.active = true
        details.item.openFor(occasion, dayKey)
    }
    Loader {
        id: details
        active: false
        // By address: the sheet's types are read when it is first opened.
        source: "../../occasions/presentation/OccasionDetailsSheet.qml"
        onLoaded: item.message.connect((text) => card.message(text))
    }
}
