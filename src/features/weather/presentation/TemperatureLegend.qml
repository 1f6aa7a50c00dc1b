import QtQuick
import Orvanta

// Under both forecast charts: what the solid and the dashed lines are.
Item {
    id: legend
    implicitHeight: flow.implicitHeight + 8

    Flow {
        id: flow
        y: 8
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, implicitContentWidth)
        readonly property real implicitContentWidth: actual.width + feels.width + spacing
        spacing: 16

        Row {
            id: actual
            spacing: 4
            LegendStroke {
                anchors.verticalCenter: parent.verticalCenter
                width: 28; height: 8
                color: "#2BA38B"
                dashed: false
            }
            Text {
                text: Localization.texts.text("weatherActualTemperature")
                textFormat: Text.PlainText
                font: Theme.text.labelMedium.font
                color: Theme.colors.onSurface
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        Row {
            id: feels
            spacing: 4
            LegendStroke {
                anchors.verticalCenter: parent.verticalCenter
                width: 28; height: 8
                color: Theme.colors.tertiary
                dashed: true
            }
            Text {
                text: Localization.texts.text("weatherFeelsLikeTemperature")
                textFormat: Text.PlainText
                font: Theme.text.labelMedium.font
                color: Theme.colors.onSurface
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
    }
}
