import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// Today's prayer times at the current place: the time until the next one
// and since the previous one with a bar between them, eight tiles with the
// next time of today lit, and the method in the footer. Redrawn every 30 s.
Item {
    id: card
    objectName: "prayerTimesCard"

    signal openRoute(string path, var extra)
    readonly property alias model: prayerModel
    // Primary in a light theme, the info colour in a dark one.
    readonly property color intervalColor: Theme.dark ? prayerModel.infoColor : Theme.colors.primary

    implicitHeight: content.implicitHeight + 24

    PrayerCardModel { id: prayerModel }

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
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            AppIcon { name: "mosque"; color: Theme.colors.primary; Layout.alignment: Qt.AlignVCenter }
            Text {
                objectName: "prayerCardTitle"
                Layout.fillWidth: true
                text: prayerModel.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.text.titleMedium.font
                color: Theme.colors.onSurface
                horizontalAlignment: Text.AlignLeft
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            IconButton {
                objectName: "prayerCardMonthly"
                iconName: "calendar_month"
                label: prayerModel.monthlyTooltip
                onClicked: card.openRoute("/prayer-times/monthly", false)
            }
            IconButton {
                objectName: "prayerCardSettings"
                iconName: "settings"
                label: prayerModel.settingsTooltip
                onClicked: card.openRoute("/prayer-settings", false)
            }
        }

        ColumnLayout {
            objectName: "prayerInterval"
            visible: prayerModel.hasInterval
            Layout.fillWidth: true
            spacing: 4
            // Time runs in the reading direction, as the tiles below read:
            // the time since the previous prayer at the start, the time until
            // the next at the end, and the bar filling from the start.
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Text {
                    objectName: "prayerSince"
                    visible: prayerModel.sinceText.length > 0
                    text: prayerModel.sinceText
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.text.labelMedium.font
                    color: card.intervalColor
                }
                Text {
                    objectName: "prayerUntil"
                    Layout.fillWidth: true
                    text: prayerModel.untilText
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignRight
                    font: Theme.text.labelMedium.font
                    color: card.intervalColor
                }
            }
            Rectangle {
                objectName: "prayerBar"
                visible: prayerModel.fraction >= 0
                Layout.fillWidth: true
                implicitHeight: 5
                radius: 2.5
                color: Theme.colors.surfaceContainerHighest
                Rectangle {
                    objectName: "prayerBarFill"
                    anchors.left: parent.left
                    height: parent.height
                    width: parent.width * Math.max(0, Math.min(1, prayerModel.fraction))
                    radius: 2.5
                    color: card.intervalColor
                }
            }
        }

        // The next playback of the native player; nothing (and no space)
        // while its status map is empty.
        PlaybackStatusLine {
            Layout.fillWidth: true
            onOpenRoute: (path, extra) => card.openRoute(path, extra)
        }

        Grid {
            id: tiles
            objectName: "prayerTiles"
            Layout.fillWidth: true
            columns: 4
            spacing: 4
            readonly property real tileWidth: (width - 12) / 4
            Repeater {
                model: prayerModel.tiles
                delegate: PrayerTimeTile {
                    required property var modelData
                    width: tiles.tileWidth
                    prayer: modelData.prayer
                    name: modelData.name
                    time: modelData.time
                    next: modelData.next
                    adjusted: modelData.adjusted
                    adhanOn: modelData.adhanOn
                    accessibleLabel: modelData.accessibleLabel
                    infoColor: prayerModel.infoColor
                    onInfoColor: prayerModel.onInfoColor
                    markerColor: prayerModel.markerColor
                    timeScale: prayerModel.timeScale
                    onTapped: card.openRoute("/prayer-settings/time/" + modelData.prayer, false)
                }
            }
        }

        Text {
            objectName: "prayerFooter"
            Layout.fillWidth: true
            text: prayerModel.footer
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.text.bodySmall.font
            color: Theme.colors.onSurfaceVariant
            horizontalAlignment: Text.AlignLeft
        }
    }
}
