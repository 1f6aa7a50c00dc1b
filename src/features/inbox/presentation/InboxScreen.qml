import QtQuick
import QtQuick.Layouts
import Orvanta

// The active notices, newest as the server orders them; a tap opens the
// notice. The screen never starts a sync itself.
Rectangle {
    id: screen
    objectName: "inboxScreen"

    property var routeInfo: ({})
    property var routeArguments: ({})
    readonly property var texts: Localization.texts
    readonly property real pagePadding: width >= 1024 ? 32 : width >= 600 ? 24 : 16

    color: Theme.scaffoldBackground

    InboxListModel { id: inbox }

    AppNavigationBar {
        id: appBar
        anchors.left: parent.left
        anchors.right: parent.right
        title: screen.texts.text("inboxTitle")
        parents: []
    }

    Text {
        objectName: "inboxEmpty"
        anchors.centerIn: parent
        visible: inbox.count === 0
        text: screen.texts.text("inboxEmpty")
        textFormat: Text.PlainText
        font: Theme.text.bodyLarge.font
        color: Theme.colors.onSurfaceVariant
    }

    ListView {
        id: list
        objectName: "inboxList"
        anchors.top: appBar.bottom
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(840, parent.width - 2 * screen.pagePadding)
        topMargin: screen.pagePadding
        bottomMargin: screen.pagePadding
        spacing: 8
        clip: true
        model: inbox
        delegate: Rectangle {
            id: row
            required property int index
            required property string title
            required property string body
            required property bool seen
            required property bool survey
            objectName: "inboxRow_" + index
            width: ListView.view.width
            implicitHeight: rowLayout.implicitHeight + 24
            radius: Theme.cardRadius
            color: seen ? Theme.colors.surface : Theme.colors.primaryContainer
            border.width: 1
            border.color: Theme.cardBorderColor

            RowLayout {
                id: rowLayout
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.margins: 12
                spacing: 12
                Rectangle {
                    implicitWidth: 40
                    implicitHeight: 40
                    radius: 20
                    color: Theme.colors.secondaryContainer
                    AppIcon {
                        anchors.centerIn: parent
                        name: row.survey ? "ballot" : "mail"
                        size: 20
                        color: Theme.colors.onSecondaryContainer
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        Layout.fillWidth: true
                        text: row.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Theme.text.titleSmall.font
                        color: Theme.colors.onSurface
                        horizontalAlignment: Text.AlignLeft
                    }
                    Text {
                        Layout.fillWidth: true
                        text: row.body
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        font: Theme.text.bodyMedium.font
                        color: Theme.colors.onSurfaceVariant
                        horizontalAlignment: Text.AlignLeft
                    }
                }
                Rectangle {
                    objectName: "inboxNewBadge"
                    visible: !row.seen
                    implicitWidth: badge.implicitWidth + 16
                    implicitHeight: badge.implicitHeight + 6
                    radius: height / 2
                    color: Theme.colors.primary
                    Text {
                        id: badge
                        anchors.centerIn: parent
                        text: screen.texts.text("inboxNew")
                        textFormat: Text.PlainText
                        font: Theme.text.labelSmall.font
                        color: Theme.colors.onPrimary
                    }
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: dialog.openWith([inbox.noticeAt(row.index)])
            }
        }
    }

    NoticeDialog { id: dialog }
}
