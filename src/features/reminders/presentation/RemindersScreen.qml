import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// The user's personal events: the notification status card, then one card
// with a tile per event, ordered by what happens next (or the empty view),
// and a button that opens the editor for a new event.
Rectangle {
    id: screen
    objectName: "remindersScreen"

    property var routeInfo: ({})
    property var routeArguments: ({})

    signal openRoute(string path, var extra)

    readonly property var texts: Localization.texts
    readonly property real pagePadding: width >= 1024 ? 32 : width >= 600 ? 24 : 16

    function text(key) { return texts.text(key) }

    color: Theme.scaffoldBackground

    ReminderListModel {
        id: events
        onWriteFailed: snack.show(screen.text("remindersWriteFailed"))
    }

    AppNavigationBar {
        id: appBar
        objectName: "remindersAppBar"
        anchors.left: parent.left
        anchors.right: parent.right
        title: screen.text("titleReminders")
        parents: []
    }

    Flickable {
        id: scroller
        objectName: "remindersScroll"
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: column.implicitHeight + screen.pagePadding
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: column
            width: Math.min(840, scroller.width - 2 * screen.pagePadding)
            x: (scroller.width - width) / 2
            y: screen.pagePadding
            spacing: 16

            NotificationStatusCard {
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
            }

            EmptyView {
                objectName: "remindersEmpty"
                visible: events.count === 0
                Layout.fillWidth: true
                Layout.topMargin: 24
                icon: "event"
                title: screen.text("remindersEmptyTitle")
                message: screen.text("remindersEmptyMessage")
            }

            Rectangle {
                objectName: "remindersCard"
                visible: events.count > 0
                Layout.fillWidth: true
                implicitHeight: tiles.implicitHeight
                radius: Theme.cardRadius
                color: Theme.cardColor
                clip: true

                Column {
                    id: tiles
                    width: parent.width

                    Repeater {
                        model: events

                        Column {
                            id: entry
                            required property int index
                            required property string eventId
                            required property string title
                            required property color eventColor
                            required property bool eventEnabled
                            required property bool once
                            required property string startLine
                            required property string repeatLine
                            required property string statusLine
                            width: tiles.width

                            Rectangle {
                                visible: entry.index > 0
                                width: parent.width
                                height: 1
                                color: Theme.colors.outlineVariant
                            }
                            ReminderTile {
                                width: parent.width
                                eventId: entry.eventId
                                title: entry.title
                                eventColor: entry.eventColor
                                eventEnabled: entry.eventEnabled
                                once: entry.once
                                startLine: entry.startLine
                                repeatLine: entry.repeatLine
                                statusLine: entry.statusLine
                                onOpened: screen.openRoute("/reminders/" + encodeURIComponent(entry.eventId), undefined)
                                onSwitched: function (on) { events.setEnabled(entry.eventId, on) }
                            }
                        }
                    }
                }
            }

            // Room for the last tile to scroll clear of the button.
            Item {
                Layout.fillWidth: true
                implicitHeight: 56 * Theme.textScale + 32
            }
        }
    }

    Button {
        id: newEvent
        objectName: "remindersNewEvent"
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.margins: 16
        implicitHeight: 56 * Theme.textScale
        leftPadding: 16
        rightPadding: 20
        text: screen.text("remindersNewEvent")
        onClicked: screen.openRoute("/reminders/new", undefined)
        contentItem: Row {
            spacing: 12
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "add"
                color: Theme.colors.onPrimaryContainer
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: newEvent.text
                textFormat: Text.PlainText
                font: Theme.text.labelLarge.font
                color: Theme.colors.onPrimaryContainer
            }
        }
        background: Rectangle {
            radius: 16
            color: Theme.colors.primaryContainer
            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: Theme.colors.onPrimaryContainer
                opacity: newEvent.down ? 0.12 : newEvent.hovered ? 0.08 : 0
            }
        }
    }

    ShellSnackBar { id: snack }
}
