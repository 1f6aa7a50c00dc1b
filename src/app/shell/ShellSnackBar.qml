import QtQuick
import Orvanta

// A short message at the bottom of the page that goes away by itself.
Rectangle {
    id: snack
    objectName: "snackBar"
    property string text
    function show(message) {
        snack.text = message
        snack.visible = true
        hideTimer.restart()
    }

    visible: false
    anchors.horizontalCenter: parent.horizontalCenter
    anchors.bottom: parent.bottom
    anchors.bottomMargin: 16
    width: Math.min(parent.width - 32, messageText.implicitWidth + 32)
    height: messageText.implicitHeight + 28
    radius: 4
    color: Theme.colors.inverseSurface
    z: 100

    Text {
        id: messageText
        anchors.fill: parent
        anchors.margins: 14
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        text: snack.text
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignLeft
        font: Theme.text.bodyMedium.font
        color: Theme.colors.onInverseSurface
        textFormat: Text.PlainText
    }
    Timer { id: hideTimer; interval: 4000; onTriggered: snack.visible = false }
}
