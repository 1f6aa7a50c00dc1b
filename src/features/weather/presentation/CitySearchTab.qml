import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// The picker's search tab: the field (a search a moment after the last
// keystroke, or at once on Enter), the error or "No city found." line and
// the places found.
Item {
    id: tab
    objectName: "citySearchTab"

    required property CityPickerModel picker
    readonly property alias search: search
    readonly property alias field: field

    CitySearchModel {
        id: search
        language: tab.picker.language
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        OutlinedTextField {
            id: field
            objectName: "citySearchField"
            Layout.fillWidth: true
            Layout.margins: 16
            placeholderText: Localization.texts.text("pickerSearchHint")
            inputMethodHints: Qt.ImhNoPredictiveText
            // Text fields do not mirror their paddings: the icon's side is
            // chosen here.
            leftPadding: Localization.rightToLeft ? 44 : 48
            rightPadding: Localization.rightToLeft ? 48 : 44
            background: Rectangle {
                implicitHeight: 52
                radius: 14
                color: "transparent"
                border.width: field.activeFocus ? 2 : 1
                border.color: field.activeFocus ? Theme.colors.primary : Theme.colors.outline
            }
            onTextEdited: search.edit(text)
            onAccepted: search.submit(text)
            AppIcon {
                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                color: Theme.colors.onSurfaceVariant
            }
            BusyIndicator {
                objectName: "citySearchProgress"
                visible: search.loading
                running: visible
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                padding: 0
            }
        }
        Text {
            objectName: "citySearchMessage"
            visible: search.failed || search.nothingFound
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            text: Localization.texts.text(search.failed ? "pickerSearchFailed" : "pickerNoCity")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.text.bodyMedium.font
            color: search.failed ? Theme.colors.error : Theme.colors.onSurfaceVariant
        }
        ListView {
            id: results
            objectName: "citySearchResults"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: search.results
            ScrollBar.vertical: ScrollBar { }
            delegate: CityLocationTile {
                objectName: "searchResult" + index
                onClicked: tab.picker.select(search.results.place(index))
            }
        }
    }
}
