import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Orvanta

// The guide to the index: the three kinds of index, the six bands with their
// ranges (always left to right), colours and advice, and the monitoring
// site, which it always opens whatever source the station map names.
Popup {
    id: dialog

    objectName: "airQualityGuide"
    parent: T.Overlay.overlay
    modal: true
    anchors.centerIn: parent
    width: Math.min(540, (parent ? parent.width : 540) - 32)
    height: Math.min(implicitHeight, (parent ? parent.height : 700) - 32)
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    AirQualityGuideModel { id: guide }

    background: Rectangle {
        color: Theme.colors.surface
        radius: 28
    }

    contentItem: Item {
        LayoutMirroring.enabled: Localization.rightToLeft
        LayoutMirroring.childrenInherit: true
        clip: true
        implicitHeight: header.height + 1 + list.contentHeight
        Rectangle {
            id: header
            width: parent.width
            height: 64
            color: Theme.colors.surfaceContainerHigh
            radius: 28
            Rectangle { width: parent.width; height: 28; anchors.bottom: parent.bottom; color: parent.color }
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 8
                spacing: 12
                AppIcon { name: "air"; color: Theme.colors.primary }
                Text {
                    Layout.fillWidth: true
                    text: Localization.texts.text("aqiGuideTitle")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.text.titleLarge.font
                    color: Theme.colors.onSurface
                    horizontalAlignment: Text.AlignLeft
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                IconButton {
                    objectName: "airGuideClose"
                    iconName: "close"
                    label: Localization.texts.text("aqiGuideClose")
                    onClicked: dialog.close()
                }
            }
        }
        Rectangle { id: divider; anchors.top: header.bottom; width: parent.width; height: 1; color: Theme.dividerColor }
        Flickable {
            id: list
            anchors.top: divider.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            contentHeight: column.implicitHeight + 32
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ColumnLayout {
                id: column
                x: 16
                y: 16
                width: list.width - 32
                spacing: 8
                Text {
                    Layout.fillWidth: true
                    text: Localization.texts.text("aqiGuideIndexTypes")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.text.titleMedium.font
                    color: Theme.colors.onSurface
                    horizontalAlignment: Text.AlignLeft
                }
                Text {
                    Layout.fillWidth: true
                    text: Localization.texts.text("aqiGuideMapShows")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.text.bodyMedium.font
                    color: Theme.colors.onSurfaceVariant
                    horizontalAlignment: Text.AlignLeft
                }
                Repeater {
                    model: [
                        { icon: "calendar_today", title: "aqiGuideDaily", text: "aqiGuideDailyText" },
                        { icon: "schedule", title: "aqiGuideOnline", text: "aqiGuideOnlineText" },
                        { icon: "flash_on", title: "aqiGuideNowCast", text: "aqiGuideNowCastText" }
                    ]
                    delegate: AirGuideEntry {
                        required property var modelData
                        Layout.fillWidth: true
                        iconName: modelData.icon
                        title: Localization.texts.text(modelData.title)
                        description: Localization.texts.text(modelData.text)
                    }
                }
                Text {
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    text: Localization.texts.text("aqiGuideRanges")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.text.titleMedium.font
                    color: Theme.colors.onSurface
                    horizontalAlignment: Text.AlignLeft
                }
                Repeater {
                    model: guide.bands
                    delegate: AirGuideEntry {
                        required property var modelData
                        objectName: "airGuideBand_" + modelData.name
                        Layout.fillWidth: true
                        dotColor: modelData.color
                        title: modelData.label
                        range: modelData.range
                        description: modelData.advice
                    }
                }
                TextButton {
                    objectName: "airGuideMonitoringLink"
                    Layout.alignment: Qt.AlignLeft
                    text: Localization.texts.text("aqiMonitoringSystem")
                    onClicked: guide.openLink(guide.monitoringUrl)
                }
            }
        }
    }
}
