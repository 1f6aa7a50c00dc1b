import QtQuick
import Orvanta

// One prayer time: its name (with the adhan mark), its symbol and its time.
// The next time of today stands on the info colour.
Rectangle {
    id: tile

    property string prayer
    property string name
    property string time
    property bool next: false
    property bool adjusted: false
    property bool adhanOn: false
    property string accessibleLabel
    property color infoColor
    property color onInfoColor
    property color markerColor
    property real timeScale: 1
    signal tapped()

    readonly property color ink: next ? onInfoColor : Theme.colors.onSurface
    readonly property color glyphColor: next ? onInfoColor : Theme.colors.primary
    readonly property var fallbackIcons: ({ dhuhr: "wb_sunny", asr: "light_mode", midnight: "bedtime" })
    // The times with a painted glyph; the others show an icon.
    readonly property bool painted: ["fajr", "sunrise", "sunset", "maghrib", "isha"].indexOf(prayer) >= 0

    objectName: "prayerTile_" + prayer
    radius: 8
    color: next ? infoColor : Qt.rgba(Theme.colors.surfaceContainerHighest.r, Theme.colors.surfaceContainerHighest.g,
                                      Theme.colors.surfaceContainerHighest.b, 0.6)
    implicitHeight: 16 + 2 + timeRow.implicitHeight + 8
    Accessible.role: Accessible.Button
    Accessible.name: accessibleLabel
    Accessible.selectable: true
    Accessible.selected: next

    Item {
        id: top
        x: 0
        y: 3
        width: parent.width
        height: 16
        LayoutMirroring.enabled: false
        AppIcon {
            objectName: "adhanMark"
            visible: tile.adhanOn
            x: 2
            anchors.verticalCenter: parent.verticalCenter
            name: "lightbulb"
            size: 11
            color: tile.markerColor
        }
        Text {
            x: tile.adhanOn ? 11 : 0
            width: parent.width - x
            anchors.verticalCenter: parent.verticalCenter
            text: tile.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignHCenter
            font: Theme.text.labelSmall.font
            color: tile.ink
            Accessible.ignored: true
        }
    }
    Row {
        id: timeRow
        anchors.top: top.bottom
        anchors.topMargin: 2
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 2
        PrayerGlyph {
            objectName: "prayerGlyph"
            visible: tile.painted
            width: 18
            height: 18
            prayer: tile.prayer
            color: tile.glyphColor
            anchors.verticalCenter: parent.verticalCenter
        }
        AppIcon {
            objectName: "prayerIcon"
            visible: !tile.painted
            name: tile.fallbackIcons[tile.prayer] || ""
            size: 18
            color: tile.glyphColor
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "prayerTime"
            width: Math.min(implicitWidth, tile.width - 24)
            text: tile.time + (tile.adjusted ? "*" : "")
            textFormat: Text.PlainText
            // Shrunk only when it overflows at full size (see MonthDayCell).
            fontSizeMode: width > 0 && implicitWidth > width ? Text.HorizontalFit : Text.FixedSize
            minimumPixelSize: 8
            font.family: Theme.fontFamily
            font.pixelSize: (Theme.text.titleSmall.font.pixelSize > 0 ? Theme.text.titleSmall.font.pixelSize : 14) * tile.timeScale
            font.bold: true
            color: tile.ink
            anchors.verticalCenter: parent.verticalCenter
            Accessible.ignored: true
        }
    }
    TapHandler { onTapped: tile.tapped() }
}
