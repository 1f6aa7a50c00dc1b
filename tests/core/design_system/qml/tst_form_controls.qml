import QtQuick
import QtTest
import Orvanta

// The radio button's label must never run under its ring, in either reading
// direction, and the outlined field shows its error in the outline.
Item {
    id: root
    width: 400
    height: 300

    Component {
        id: radioComponent
        Item {
            property alias option: option
            width: 240
            height: 60
            ThemedRadioButton {
                id: option
                width: parent.width
                text: "Rather not say, thank you"
            }
        }
    }

    Component {
        id: fieldComponent
        OutlinedTextField { width: 200 }
    }

    TestCase {
        name: "FormControls"
        when: windowShown

        function test_radio_label_beside_ring_data() {
            return [{ tag: "left to right", mirrored: false }, { tag: "right to left", mirrored: true }]
        }

        function test_radio_label_beside_ring(data) {
            const holder = createTemporaryObject(radioComponent, root)
            holder.LayoutMirroring.enabled = data.mirrored
            holder.LayoutMirroring.childrenInherit = true
            const option = holder.option
            waitForRendering(option)
            const ring = option.indicator
            const label = option.contentItem
            // The ring on the reading side, the text beyond it.
            const ringLeft = ring.x
            const ringRight = ring.x + ring.width
            const textLeft = label.x + label.leftPadding
            const textRight = label.x + label.width - label.rightPadding
            if (data.mirrored) {
                compare(ringRight, option.width - option.rightPadding)
                verify(textRight <= ringLeft, "text runs under the ring: " + textRight + " > " + ringLeft)
            } else {
                compare(ringLeft, option.leftPadding)
                verify(textLeft >= ringRight, "text runs under the ring: " + textLeft + " < " + ringRight)
            }
        }

        function test_radio_checks_on_click() {
            const holder = createTemporaryObject(radioComponent, root)
            mouseClick(holder.option)
            verify(holder.option.checked)
        }

        function test_field_outline_shows_error_and_focus() {
            const field = createTemporaryObject(fieldComponent, root)
            compare(field.background.border.color, Theme.colors.outline)
            field.hasError = true
            compare(field.background.border.color, Theme.colors.error)
            field.hasError = false
            field.forceActiveFocus()
            compare(field.background.border.color, Theme.colors.primary)
            compare(field.background.border.width, 2)
        }
    }
}
