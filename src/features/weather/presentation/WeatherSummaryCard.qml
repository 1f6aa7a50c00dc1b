import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// The card at the top of the weather tab: the current place, a button to
// choose another and one to refresh, the present conditions, today's range,
// the first air-quality reading and how current the data is. It changes
// nothing itself: choosing a city asks the page to open "/city".
Item {
    id: card

    readonly property alias model: summary
    signal openRoute(string path, var extra)

    implicitWidth: 360
    implicitHeight: content.implicitHeight + 32

    WeatherSummaryModel { id: summary }

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 1
        anchors.bottomMargin: -1
        radius: Theme.cardRadius
        color: Theme.cardShadowColor
        visible: Theme.cardElevation > 0
    }
    Rectangle {
        anchors.fill: parent
        radius: Theme.cardRadius
        color: Theme.cardColor
    }

    ColumnLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            AppIcon {
                name: "place"
                color: Theme.colors.primary
                Layout.alignment: Qt.AlignVCenter
            }
            Text {
                objectName: "weatherPlaceName"
                Layout.fillWidth: true
                text: summary.placeName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.text.titleMedium.font
                color: Theme.text.titleMedium.color
                horizontalAlignment: Text.AlignLeft
            }
            IconButton {
                objectName: "weatherChooseCity"
                iconName: "edit_location"
                label: Localization.texts.text("weatherChooseCity")
                onClicked: card.openRoute("/city", false)
            }
            IconButton {
                objectName: "weatherRefreshButton"
                visible: summary.available && !summary.loading
                iconName: "refresh"
                label: Localization.texts.text("weatherRefresh")
                onClicked: summary.refresh()
            }
            Item {
                objectName: "weatherRefreshSpinner"
                visible: summary.loading
                implicitWidth: 48
                implicitHeight: 48
                BusyIndicator {
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    running: parent.visible
                    Accessible.name: Localization.texts.text("weatherLoading")
                }
            }
        }

        RowLayout {
            objectName: "weatherMessage"
            visible: summary.message !== ""
            Layout.fillWidth: true
            spacing: 8
            Text {
                objectName: "weatherMessageText"
                Layout.fillWidth: true
                text: summary.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.text.bodyMedium.font
                color: Theme.colors.onSurfaceVariant
                horizontalAlignment: Text.AlignLeft
            }
            TextButton {
                objectName: "weatherRetry"
                visible: summary.showRetry
                text: Localization.texts.text("weatherTryAgain")
                onClicked: summary.refresh()
            }
        }

        RowLayout {
            objectName: "weatherConditions"
            visible: summary.hasCurrent
            Layout.fillWidth: true
            spacing: 16
            Accessible.role: Accessible.StaticText
            Accessible.name: summary.conditionSummary
            AppIcon {
                name: summary.conditionIcon
                size: 48
                color: Theme.colors.primary
                Layout.alignment: Qt.AlignVCenter
            }
            Text {
                objectName: "weatherTemperature"
                text: summary.temperature
                textFormat: Text.PlainText
                font: Theme.text.displaySmall.font
                color: Theme.text.displaySmall.color
                Accessible.ignored: true
                Layout.alignment: Qt.AlignVCenter
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "weatherConditionName"
                    Layout.fillWidth: true
                    text: summary.conditionName
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.text.titleMedium.font
                    color: Theme.text.titleMedium.color
                    horizontalAlignment: Text.AlignLeft
                    Accessible.ignored: true
                }
                Text {
                    objectName: "weatherFeelsLike"
                    visible: text !== ""
                    Layout.fillWidth: true
                    text: summary.feelsLike
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.text.bodyMedium.font
                    color: Theme.colors.onSurfaceVariant
                    horizontalAlignment: Text.AlignLeft
                    Accessible.ignored: true
                }
                Text {
                    objectName: "weatherRange"
                    visible: text !== ""
                    Layout.fillWidth: true
                    text: summary.range
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.text.bodyMedium.font
                    color: Theme.colors.onSurfaceVariant
                    horizontalAlignment: Text.AlignLeft
                    Accessible.ignored: true
                }
            }
        }

        AqiChip {
            objectName: "weatherAqiChip"
            visible: summary.hasAqi
            Layout.alignment: Qt.AlignLeft
            Layout.maximumWidth: content.width
            text: summary.aqiText
            accessibleText: summary.aqiAccessibleText
            tint: summary.aqiColor
        }

        WeatherStaleLine {
            objectName: "weatherStaleLine"
            visible: summary.staleText !== ""
            Layout.fillWidth: true
            text: summary.staleText
        }

        Text {
            objectName: "weatherUpdated"
            visible: summary.updatedText !== ""
            Layout.fillWidth: true
            text: summary.updatedText
            textFormat: Text.PlainText
            font: Theme.text.labelSmall.font
            color: Theme.colors.onSurfaceVariant
            horizontalAlignment: Text.AlignLeft
        }

        WeatherStaleLine {
            objectName: "weatherFailedLine"
            visible: summary.failedText !== ""
            Layout.fillWidth: true
            text: summary.failedText
        }
    }
}
