import QtQuick
import QtQuick.Controls.Basic
import Orvanta

// Marks a lunar month whose length is calculated rather than announced; a
// tap explains it for 6 seconds.
Rectangle {
    id: badge
    objectName: "estimatedBadge"

    readonly property string word: Localization.texts.text("estimatedBadge")
    readonly property string explanation: Localization.texts.text("estimatedExplanation")

    implicitWidth: row.implicitWidth + 16
    implicitHeight: Math.max(24, row.implicitHeight + 6)
    radius: 14
    color: Theme.colors.tertiaryContainer
    Accessible.role: Accessible.Button
    Accessible.name: word + ". " + explanation

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        AppIcon { name: "info"; size: 14; color: Theme.colors.onTertiaryContainer; anchors.verticalCenter: parent.verticalCenter }
        Text {
            text: badge.word
            textFormat: Text.PlainText
            font: Theme.text.labelSmall.font
            color: Theme.colors.onTertiaryContainer
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    TapHandler { onTapped: tip.visible = true }
    ToolTip {
        id: tip
        objectName: "estimatedTooltip"
        timeout: 6000
        text: badge.explanation
        width: Math.min(320, implicitWidth)
        contentItem: Text {
            text: tip.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.text.bodySmall.font
            color: Theme.colors.onInverseSurface
        }
    }
}
