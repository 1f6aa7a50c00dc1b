import QtQuick
import QtQuick.Controls.Basic
import Orvanta

// A drop-down in the theme's colours: the field, its arrow and the list that
// opens all follow the theme, so the dark theme shows no light boxes. The
// arrow sits at the end edge, whichever side that is. The list opens with
// the chosen entry in view, and the entry under the pointer or the keyboard
// is lit in the secondary container colours.
ComboBox {
    id: control

    // Text of one entry of the model; the field shows displayText.
    property var textOf: (value) => String(value)

    implicitHeight: Math.max(48, Theme.minimumTapSize)
    font: Theme.text.bodyLarge.font

    delegate: ItemDelegate {
        required property var modelData
        required property int index
        objectName: "choice_" + (typeof modelData === "object" && modelData !== null ? modelData.value : modelData)
        width: ListView.view ? ListView.view.width : control.width
        implicitHeight: 48
        highlighted: control.highlightedIndex === index
        background: Rectangle {
            color: parent.highlighted ? Theme.colors.secondaryContainer : "transparent"
        }
        contentItem: Text {
            text: control.textOf(modelData)
            font: Theme.text.bodyLarge.font
            color: parent.highlighted ? Theme.colors.onSecondaryContainer : Theme.colors.onSurface
            textFormat: Text.PlainText
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignLeft
        }
    }

    indicator: Text {
        x: control.mirrored ? control.leftPadding : control.width - width - control.rightPadding
        y: (control.height - height) / 2
        text: "\u25BE"
        font.pixelSize: 18
        color: Theme.colors.onSurfaceVariant
    }

    contentItem: Text {
        leftPadding: control.mirrored ? control.indicator.width + control.spacing : 12
        rightPadding: control.mirrored ? 12 : control.indicator.width + control.spacing
        text: control.displayText
        font: control.font
        color: Theme.colors.onSurface
        textFormat: Text.PlainText
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignLeft
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitWidth: 140
        implicitHeight: 48
        radius: Theme.controlRadius
        color: Theme.colors.surfaceContainerHighest
        border.width: control.visualFocus ? 2 : 1
        border.color: control.visualFocus ? Theme.colors.primary : Theme.colors.outline
        opacity: control.enabled ? 1 : 0.38
    }

    popup: Popup {
        y: control.height + 2
        width: control.width
        implicitHeight: Math.min(contentItem.implicitHeight + topPadding + bottomPadding, 320)
        padding: 4

        // Long lists (years, days) open on the chosen entry, not on the first.
        onOpened: if (control.currentIndex >= 0) choiceList.positionViewAtIndex(control.currentIndex, ListView.Center)

        contentItem: ListView {
            id: choiceList
            objectName: "choiceList"
            clip: true
            implicitHeight: contentHeight
            model: control.popup.visible ? control.delegateModel : null
            currentIndex: control.highlightedIndex
            ScrollIndicator.vertical: ScrollIndicator { }
        }

        background: Rectangle {
            radius: Theme.controlRadius
            color: Theme.colors.surfaceContainer
            border.width: 1
            border.color: Theme.colors.outlineVariant
        }
    }
}
