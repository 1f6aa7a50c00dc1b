import QtQuick
import QtQuick.Layouts
import Orvanta

// A row that moves an hour down or up: the label taking the free width, a
// "less" button, the value centred in a box 72 wide times the text scale
// (held to 1.0 … 1.6) and a "more" button. A move that is not offered
// (lessEnabled or moreEnabled false) disables its button.
//
//   HourRangeRow { label: "From"; value: "07:00"; lessEnabled: from > 0; onLess: moveFrom(-1); onMore: moveFrom(1) }
RowLayout {
    id: row

    property string label
    property string value
    property bool lessEnabled: true
    property bool moreEnabled: true
    signal less()
    signal more()

    readonly property real textFactor: Math.min(1.6, Math.max(1.0, Theme.textScale))

    spacing: 4

    Text {
        Layout.fillWidth: true
        text: row.label
        textFormat: Text.PlainText
        font: Theme.text.bodyLarge.font
        color: Theme.colors.onSurface
        horizontalAlignment: Text.AlignLeft
    }
    IconButton {
        objectName: row.objectName.length > 0 ? row.objectName + "Less" : ""
        iconName: "remove_circle_outline"
        label: Localization.texts.text("hourRowLess")
        enabled: row.lessEnabled
        onClicked: row.less()
    }
    Text {
        objectName: row.objectName.length > 0 ? row.objectName + "Value" : ""
        Layout.preferredWidth: 72 * row.textFactor
        text: row.value
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        font: Theme.text.titleMedium.font
        color: Theme.colors.onSurface
    }
    IconButton {
        objectName: row.objectName.length > 0 ? row.objectName + "More" : ""
        iconName: "add_circle_outline"
        label: Localization.texts.text("hourRowMore")
        enabled: row.moreEnabled
        onClicked: row.more()
    }
}
