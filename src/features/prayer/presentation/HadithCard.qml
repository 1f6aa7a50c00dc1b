import QtQuick
import QtQuick.Controls.Basic
import Orvanta

// A hadith on its painted frame: narrator, Arabic text, translation and
// source, centred and right to left whatever the interface language; a long
// hadith scrolls inside the card.
Item {
    id: card

    property string narrator
    property string arabic
    property string translation
    property string source
    property var pattern

    HadithFrame {
        objectName: "hadithFrame"
        anchors.fill: parent
        pattern: card.pattern
    }

    Flickable {
        id: scroller
        objectName: "hadithScroller"
        anchors.centerIn: parent
        width: parent.width
        height: Math.min(parent.height, texts.implicitHeight + 44)
        contentWidth: width
        contentHeight: texts.implicitHeight + 44
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        // A calm backdrop under the lines, so the pattern does not run through the letters.
        Rectangle {
            objectName: "hadithBackdrop"
            readonly property real widest: Math.max(narratorText.contentWidth, arabicText.contentWidth,
                                                    translationText.contentWidth, sourceText.contentWidth)
            width: Math.min(scroller.width - 24, widest + 56)
            height: texts.height + 28
            x: (scroller.width - width) / 2
            y: texts.y - 14
            radius: 16
            color: "#D90E2328"
            border.width: 1
            border.color: "#40E4C88A"
        }

        Column {
            id: texts
            x: 26
            y: 22
            width: scroller.width - 52
            spacing: 12
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true

            component HadithText: Text {
                width: texts.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                lineHeightMode: Text.ProportionalHeight
                font.family: Theme.text.bodyMedium.font.family
            }

            HadithText {
                id: narratorText
                objectName: "hadithNarrator"
                text: card.narrator
                font.pixelSize: Math.round(13.5)  // pixel sizes are whole here, as in the theme
                lineHeight: 1.7
                color: "#F6F8F7"
            }
            HadithText {
                id: arabicText
                objectName: "hadithArabic"
                text: card.arabic
                font.pixelSize: 16
                lineHeight: 1.9
                color: "#D7EBE6"
            }
            HadithText {
                id: translationText
                objectName: "hadithTranslation"
                text: card.translation
                font.pixelSize: Math.round(15.5)
                font.weight: Font.DemiBold
                lineHeight: 1.9
                color: "#F6F8F7"
            }
            HadithText {
                id: sourceText
                objectName: "hadithSource"
                text: card.source
                font.pixelSize: Math.round(12.5)
                lineHeight: 1.6
                color: "#A9D0C8"
            }
        }
    }
}
