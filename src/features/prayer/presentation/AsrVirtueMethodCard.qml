import QtQuick
import QtQuick.Layouts
import Orvanta

// The Asr virtue rule with its explanation and, for the fixed window, today's
// window in the prayer zone. The calculation settings and the Asr alert screen
// show it.
SectionCard {
    id: card
    objectName: "asrVirtueCard"

    signal message(string text)

    tintedHeader: true
    compactHeader: true
    icon: "wb_twilight"
    title: Localization.texts.text("asrVirtueTitle")

    AsrVirtueModel {
        id: asr
        onMessage: (text) => card.message(text)
    }

    ColumnLayout {
        width: parent.width
        spacing: 8

        // Made anew when the stored rule changes, so it never shows a stale choice.
        Repeater {
            model: [asr.rule]
            ThemedComboBox {
                Layout.fillWidth: true
                objectName: "asrVirtueRule"
                model: asr.options
                textRole: "label"
                textOf: (option) => option.label
                currentIndex: asr.options.findIndex((o) => o.id === asr.rule)
                onActivated: (index) => asr.setRule(asr.options[index].id)
            }
        }
        Text {
            objectName: "asrVirtueExplanation"
            Layout.fillWidth: true
            text: asr.explanation
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.text.settingsHint.font
            color: Theme.text.settingsHint.color
            horizontalAlignment: Text.AlignLeft
        }
        Text {
            objectName: "asrVirtueToday"
            Layout.fillWidth: true
            visible: asr.todayText.length > 0
            text: asr.todayText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.text.bodyMedium.font
            color: Theme.colors.onSurface
            horizontalAlignment: Text.AlignLeft
        }
    }
}
