import QtQuick
import QtQuick.Window

Window {
    id: root
    objectName: "rootWindow"
    width: 1280
    height: 720
    visible: true
    title: "Orvanta"

    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    Text {
        objectName: "placeholderText"
        anchors.centerIn: parent
        text: "اروانتا در حال آماده‌سازی است"
        font.pixelSize: 28
        horizontalAlignment: Text.AlignRight
        textFormat: Text.PlainText
    }
}
