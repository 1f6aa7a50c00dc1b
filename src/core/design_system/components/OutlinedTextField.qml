import QtQuick
import QtQuick.Controls.Basic
import Orvanta

// The theme's one-line text field: an outline that thickens in the primary
// colour while focused and turns to the error colour while `hasError`; no
// fill, so it reads on every surface in both themes.
TextField {
    id: field

    property bool hasError: false

    font: Theme.text.bodyLarge.font
    color: Theme.colors.onSurface
    placeholderTextColor: Theme.colors.onSurfaceVariant
    selectionColor: Theme.colors.primary
    selectedTextColor: Theme.colors.onPrimary
    horizontalAlignment: TextInput.AlignLeft

    background: Rectangle {
        implicitHeight: 52
        radius: 8
        color: "transparent"
        opacity: field.enabled ? 1 : 0.38
        border.width: field.activeFocus ? 2 : 1
        border.color: field.hasError ? Theme.colors.error
                      : field.activeFocus ? Theme.colors.primary : Theme.colors.outline
    }
}
