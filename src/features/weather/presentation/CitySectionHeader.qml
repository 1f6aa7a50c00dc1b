import QtQuick
import Orvanta

// A heading in the picker's region list, in the primary colour.
Text {
    id: header
    leftPadding: 16
    rightPadding: 16
    topPadding: 12
    bottomPadding: 4
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignLeft
    font: Theme.text.labelLarge.font
    color: Theme.colors.primary
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
