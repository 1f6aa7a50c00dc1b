import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Orvanta

// The city picker of the station map: a search field (Arabic kaf and yeh
// find the Persian letters) and the recent cities with their station counts;
// the selected one is marked. Tapping a city closes the sheet with it.
Popup {
    id: sheet

    required property var stations   // AirStationsModel
    signal picked(string name, string state)

    property string query: ""

    objectName: "airCityPicker"
    parent: T.Overlay.overlay
    modal: true
    x: (parent ? parent.width - width : 0) / 2
    y: parent ? parent.height - height : 0
    width: Math.min(parent ? parent.width : 600, 640)
    height: (parent ? parent.height : 600) * 0.7
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: { query = ""; search.text = ""; search.forceActiveFocus() }

    background: Rectangle {
        color: Theme.colors.surfaceContainerLow
        radius: 28
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 28; color: parent.color }
    }

    contentItem: ColumnLayout {
        LayoutMirroring.enabled: Localization.rightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: 8
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 12
            width: 32; height: 4; radius: 2
            color: Theme.colors.onSurfaceVariant
            opacity: 0.4
        }
        TextField {
            id: search
            objectName: "airCitySearch"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            placeholderText: Localization.texts.text("aqiCitySearch")
            font: Theme.text.bodyLarge.font
            color: Theme.colors.onSurface
            placeholderTextColor: Theme.colors.onSurfaceVariant
            // Set, so that mirroring applies: left to right the text and the
            // cursor of an empty field start at the left, right to left at the
            // right (left implicit, an empty field follows the keyboard's
            // direction instead).
            horizontalAlignment: TextInput.AlignLeft
            // Room for the search icon on the start side.
            leftPadding: Localization.rightToLeft ? 16 : 44
            rightPadding: Localization.rightToLeft ? 44 : 16
            onTextChanged: sheet.query = text
            background: Rectangle {
                radius: 24
                color: Theme.colors.surfaceContainerHighest
                implicitHeight: 48
                AppIcon {
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    name: "search"
                    color: Theme.colors.onSurfaceVariant
                }
            }
        }
        ListView {
            id: list
            objectName: "airCityList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: { sheet.stations.revision; return sheet.stations.pickerRows(sheet.query) }
            onMovementStarted: search.focus = false
            delegate: AbstractButton {
                id: row
                required property var modelData
                width: list.width
                height: 64
                Accessible.role: Accessible.Button
                Accessible.name: modelData.title
                onClicked: { sheet.picked(modelData.name, modelData.state); sheet.close() }
                background: Rectangle { color: row.down ? Theme.colors.surfaceContainerHighest : "transparent" }
                contentItem: Item {}
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    spacing: 16
                    AppIcon { name: "location_city"; color: row.modelData.selected ? Theme.colors.primary : Theme.colors.onSurfaceVariant }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            Layout.fillWidth: true
                            text: row.modelData.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Theme.text.bodyLarge.font
                            color: row.modelData.selected ? Theme.colors.primary : Theme.colors.onSurface
                            horizontalAlignment: Text.AlignLeft
                        }
                        Text {
                            Layout.fillWidth: true
                            text: row.modelData.subtitle
                            textFormat: Text.PlainText
                            font: Theme.text.bodySmall.font
                            color: Theme.colors.onSurfaceVariant
                            horizontalAlignment: Text.AlignLeft
                        }
                    }
                    AppIcon { visible: row.modelData.selected; name: "check"; color: Theme.colors.primary }
                }
            }
        }
        Text {
            objectName: "airNoMatchingCity"
            visible: list.count === 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            text: Localization.texts.text("aqiNoMatchingCity")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font: Theme.text.bodyMedium.font
            color: Theme.colors.onSurfaceVariant
        }
    }
}
