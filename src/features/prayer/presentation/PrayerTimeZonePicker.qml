import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Orvanta

// The searchable list of time zones, as a sheet from the bottom of the
// window: the automatic choice first, then every zone of the database
// (Tehran first) with its UTC offset at the moment the sheet opened. A tap
// picks ("" is the automatic choice); closing it otherwise picks nothing.
// The list and its offsets are made when the sheet opens and kept while it
// is open.
Popup {
    id: sheet
    objectName: "prayerZonePicker"

    signal picked(string id)

    property double instantMs: 0
    property string chosenZone
    property string deviceZone
    readonly property Item listView: contentLoader.item ? contentLoader.item.listView : null
    readonly property var zones: contentLoader.item ? contentLoader.item.zones : null

    function pick(id) {
        close()
        picked(id)
    }

    parent: T.Overlay.overlay
    modal: true
    dim: true
    x: 0
    width: parent ? parent.width : 0
    height: parent ? Math.round(parent.height * 0.86) : 0
    y: parent ? parent.height - height : 0
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle {
        color: Theme.colors.surfaceContainerLow
        radius: 28
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }

    // The list lives as long as the sheet is open.
    contentItem: Loader {
        id: contentLoader
        active: sheet.visible
        sourceComponent: ColumnLayout {
            readonly property alias listView: list
            readonly property alias zones: zoneList
            spacing: 8
            LayoutMirroring.enabled: Localization.rightToLeft
            LayoutMirroring.childrenInherit: true

            PrayerZoneListModel {
                id: zoneList
                instantMs: sheet.instantMs
                chosenZone: sheet.chosenZone
                deviceZone: sheet.deviceZone
            }

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 12
                width: 32
                height: 4
                radius: 2
                color: Theme.colors.outlineVariant
            }

            OutlinedTextField {
                id: search
                objectName: "prayerZoneSearch"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                placeholderText: Localization.texts.text("prayerZoneSearch")
                leftPadding: mirrored ? 12 : 44
                rightPadding: mirrored ? 44 : 12
                onTextChanged: zoneList.query = text
                AppIcon {
                    x: search.mirrored ? search.width - width - 12 : 12
                    anchors.verticalCenter: parent.verticalCenter
                    name: "search"
                    color: Theme.colors.onSurfaceVariant
                }
            }

            ListView {
                id: list
                objectName: "prayerZoneList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: zoneList
                reuseItems: true
                // Rows are made as they come into view, never ahead in the
                // background: a search resets the list at every key, and rows
                // still being made for the old list are then cancelled by
                // indexes the new one no longer has.
                cacheBuffer: 0
                boundsBehavior: Flickable.StopAtBounds
                // The automatic row (the header) is in view when the sheet opens and
                // after every search, until the user scrolls. The header is placed
                // above the first row only after the rows, so the list follows the
                // start of its content (originY) while it holds the top.
                property bool holdTop: true
                function showTop() {
                    holdTop = true
                    contentY = originY
                }
                onOriginYChanged: if (holdTop) contentY = originY
                onMovementStarted: {
                    holdTop = false
                    search.focus = false
                }
                Connections {
                    target: zoneList
                    function onModelReset() { list.showTop() }
                }

                header: Column {
                    width: list.width
                    ZoneRow {
                        objectName: "prayerZoneAutomatic"
                        width: list.width
                        icon: "smartphone"
                        title: Localization.texts.text("prayerZoneAutomatic")
                        subtitle: zoneList.automaticSummary
                        selected: sheet.chosenZone.length === 0
                        onClicked: sheet.pick("")
                    }
                    Text {
                        objectName: "prayerZoneNone"
                        visible: zoneList.empty
                        width: list.width
                        height: visible ? implicitHeight + 32 : 0
                        topPadding: 16
                        text: Localization.texts.text("prayerZoneNone")
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        font: Theme.text.bodyMedium.font
                        color: Theme.colors.onSurfaceVariant
                    }
                }

                delegate: ZoneRow {
                    required property string zoneId
                    required property string name
                    required property string offset
                    required property bool selected
                    objectName: "prayerZone_" + zoneId
                    width: list.width
                    title: name
                    subtitle: offset
                    onClicked: sheet.pick(zoneId)
                }
            }
        }
    }

    component ZoneRow: Rectangle {
        id: row
        property string icon
        property string title
        property string subtitle
        property bool selected: false
        signal clicked()

        implicitHeight: Math.max(56, texts.implicitHeight + 16)
        color: selected ? Theme.colors.secondaryContainer : "transparent"
        Accessible.role: Accessible.Button
        Accessible.name: title
        Accessible.onPressAction: row.clicked()

        MouseArea { anchors.fill: parent; onClicked: row.clicked() }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 16
            AppIcon {
                visible: row.icon.length > 0
                name: row.icon
                color: Theme.colors.onSurfaceVariant
            }
            ColumnLayout {
                id: texts
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: row.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.text.bodyLarge.font
                    color: row.selected ? Theme.colors.onSecondaryContainer : Theme.colors.onSurface
                    horizontalAlignment: Text.AlignLeft
                }
                Text {
                    objectName: "zoneRowSubtitle"
                    Layout.fillWidth: true
                    text: row.subtitle
                    textFormat: Text.PlainText
                    font: Theme.text.bodySmall.font
                    color: Theme.colors.onSurfaceVariant
                    // Unmirrored, so an offset reads left to right; aligned to the
                    // start of the reading direction like the title.
                    LayoutMirroring.enabled: false
                    horizontalAlignment: Localization.rightToLeft ? Text.AlignRight : Text.AlignLeft
                }
            }
            AppIcon {
                visible: row.selected
                name: "check"
                color: Theme.colors.primary
            }
        }
    }
}
