import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Orvanta

// The adhan screen over the whole window, above pages and dialogs, for as
// long as the Windows player reports an active adhan.
Popup {
    id: layer
    objectName: "adhanLayer"

    parent: T.Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    z: 1000
    padding: 0
    modal: true
    closePolicy: Popup.NoAutoClose
    visible: AdhanPlaybackHost !== null && AdhanPlaybackHost.active
    background: Item {}
    T.Overlay.modal: Item {}

    contentItem: AdhanScreen {
        focus: true
        LayoutMirroring.enabled: Localization.rightToLeft
        LayoutMirroring.childrenInherit: true
    }
}
