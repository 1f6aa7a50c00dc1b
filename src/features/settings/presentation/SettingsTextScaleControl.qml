import QtQuick
import QtQuick.Layouts
import Orvanta

// The user's text size: a slider of 0.85..1.6 in steps of 0.05 with the
// percentage beside it, a preview sentence (shown at the chosen size, since
// the whole interface follows the setting) and a reset to 100 %.
ColumnLayout {
    id: control

    property real textScale: 1.0

    signal scaleChosen(real scale)

    readonly property string percentText: Localization.texts.integer(Math.round(100 * textScale))
                                          + (Localization.language === "en" ? "%" : "\u066A")

    spacing: 8

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        ThemedSlider {
            objectName: "textScaleSlider"
            Layout.fillWidth: true
            from: 0.85
            to: 1.6
            stepSize: 0.05
            value: control.textScale
            valueText: control.percentText
            Accessible.name: Localization.texts.text("settingsTextSizeTitle")
            onMoved: control.scaleChosen(Math.round(value * 100) / 100)
        }
        Text {
            objectName: "textScalePercent"
            text: control.percentText
            textFormat: Text.PlainText
            font: Theme.text.labelLarge.font
            color: Theme.colors.onSurface
        }
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: preview.implicitHeight + 24
        radius: 12
        color: Qt.rgba(Theme.colors.primary.r, Theme.colors.primary.g, Theme.colors.primary.b, 0.08)
        Text {
            id: preview
            objectName: "textScalePreview"
            anchors.fill: parent
            anchors.margins: 12
            text: Localization.texts.text("settingsTextSizePreview")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.text.bodyMedium.font
            lineHeightMode: Text.FixedHeight
            lineHeight: Theme.text.bodyMedium.lineHeight
            color: Theme.colors.onSurface
            horizontalAlignment: Text.AlignLeft
        }
    }

    TextButton {
        objectName: "textScaleReset"
        Layout.alignment: Qt.AlignRight
        text: Localization.texts.text("settingsTextSizeReset")
        enabled: control.textScale !== 1.0
        onClicked: control.scaleChosen(1.0)
    }
}
