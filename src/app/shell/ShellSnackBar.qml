import QtQuick
import QtQuick.Controls.Basic
import Orvanta

// A short message at the bottom of the page that goes away by itself; with
// an action (showAction), a button at its end, and when `persistent` it stays
// until the action or its close button dismisses it.
Rectangle {
    id: snack
    objectName: "snackBar"
    property string text
    property string actionText
    property bool persistent: false
    signal actionClicked()
    function show(message) {
        showAction(message, "", false)
    }
    function showAction(message, action, stays) {
        snack.text = message
        snack.actionText = action
        snack.persistent = stays
        snack.visible = true
        if (stays) hideTimer.stop()
        else hideTimer.restart()
    }
    function dismiss() {
        hideTimer.stop()
        snack.visible = false
    }

    visible: false
    anchors.horizontalCenter: parent.horizontalCenter
    anchors.bottom: parent.bottom
    anchors.bottomMargin: 16
    width: Math.min(parent.width - 32, messageText.implicitWidth + 32 + actions.width)
    height: Math.max(messageText.implicitHeight + 28, actions.height)
    radius: 4
    color: Theme.colors.inverseSurface
    z: 100

    Text {
        id: messageText
        anchors.fill: parent
        anchors.margins: 14
        anchors.leftMargin: 16
        anchors.rightMargin: 16 + actions.width
        text: snack.text
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignLeft
        font: Theme.text.bodyMedium.font
        color: Theme.colors.onInverseSurface
        textFormat: Text.PlainText
    }
    Row {
        id: actions
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.rightMargin: 4
        Button {
            id: actionButton
            objectName: "snackAction"
            visible: snack.actionText !== ""
            anchors.verticalCenter: parent.verticalCenter
            implicitHeight: 48
            leftPadding: 12
            rightPadding: 12
            flat: true
            text: snack.actionText
            onClicked: {
                snack.dismiss()
                snack.actionClicked()
            }
            contentItem: Text {
                text: actionButton.text
                textFormat: Text.PlainText
                font: Theme.text.labelLarge.font
                verticalAlignment: Text.AlignVCenter
                color: Theme.colors.inversePrimary
            }
            background: Item {}
        }
        IconButton {
            objectName: "snackClose"
            visible: snack.persistent
            anchors.verticalCenter: parent.verticalCenter
            iconName: "close"
            iconColor: Theme.colors.onInverseSurface
            label: Localization.texts.text("weatherClose")
            onClicked: snack.dismiss()
        }
    }
    Timer { id: hideTimer; interval: 4000; onTriggered: snack.visible = false }
}
