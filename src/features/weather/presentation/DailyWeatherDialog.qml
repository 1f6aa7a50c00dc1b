import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Orvanta

// One forecast day: its condition and its values, with one Close action.
//   dialog.day = someDayOfWeatherDetailsModel; dialog.open()
Popup {
    id: dialog

    property var day: null

    objectName: "dailyWeatherDialog"
    parent: T.Overlay.overlay
    modal: true
    anchors.centerIn: parent
    width: Math.min(400, (parent ? parent.width : 400) - 32)
    height: Math.min(implicitHeight, (parent ? parent.height : 600) - 32)
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: Rectangle {
        color: Theme.colors.surfaceContainerHigh
        radius: 28
    }

    contentItem: ColumnLayout {
        LayoutMirroring.enabled: Localization.rightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: 0

        Text {
            objectName: "dailyWeatherTitle"
            Layout.fillWidth: true
            Layout.margins: 24
            Layout.bottomMargin: 16
            text: dialog.day ? dialog.day.title : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.text.headlineSmall.font
            color: Theme.colors.onSurface
            horizontalAlignment: Text.AlignLeft
        }
        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: body.implicitHeight
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            contentHeight: body.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ColumnLayout {
                id: body
                width: parent.width
                spacing: 8
                AppIcon {
                    Layout.alignment: Qt.AlignHCenter
                    name: dialog.day ? dialog.day.icon : ""
                    size: 56
                    color: Theme.colors.primary
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: dialog.day ? dialog.day.conditionName : ""
                    textFormat: Text.PlainText
                    font: Theme.text.titleMedium.font
                    color: Theme.colors.onSurface
                }
                Repeater {
                    model: dialog.day ? dialog.day.rows : []
                    delegate: RowLayout {
                        required property var modelData
                        objectName: "dailyWeatherRow"
                        Layout.fillWidth: true
                        spacing: 12
                        AppIcon { name: modelData.icon; size: 22; color: Theme.colors.primary }
                        Text {
                            Layout.fillWidth: true
                            text: modelData.label
                            textFormat: Text.PlainText
                            font: Theme.text.bodyMedium.font
                            color: Theme.colors.onSurface
                            horizontalAlignment: Text.AlignLeft
                        }
                        Text {
                            text: modelData.value
                            textFormat: Text.PlainText
                            font: Theme.text.labelLarge.font
                            color: Theme.colors.onSurface
                        }
                    }
                }
            }
        }
        TextButton {
            objectName: "dailyWeatherClose"
            Layout.alignment: Qt.AlignRight
            Layout.margins: 16
            text: Localization.texts.text("weatherClose")
            onClicked: dialog.close()
        }
    }
}
