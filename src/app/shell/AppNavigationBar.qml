import QtQuick
import Orvanta

// The top bar of every sub-screen: a back button while there is a page to go
// back to, the title, the actions at the end, and under them the breadcrumb
// row (Home, the logical parents, this screen) and an optional `bottomContent`
// (a tab bar, a progress line).
//
//   AppNavigationBar {
//       title: "…"
//       parents: [{ label: "…", path: "/settings" }]
//       actions: [ ToolButton { … } ]
//   }
Rectangle {
    id: bar
    objectName: "appNavigationBar"
    property string title
    property var parents: []
    property alias actions: actionRow.data
    property Item bottomContent: null
    // What the back button does instead of popping the route (a page shown
    // over another inside one route).
    property var backAction: null
    readonly property real toolbarHeight: 56
    readonly property real bottomHeight: 48 + (bottomContent ? bottomContent.implicitHeight : 0)

    implicitWidth: 360
    implicitHeight: toolbarHeight + bottomHeight
    color: Theme.appBarBackground

    function goBack() {
        if (backAction) backAction()
        else AppShell.router.pop()
    }

    Item {
        id: toolbar
        anchors.left: parent.left
        anchors.right: parent.right
        height: bar.toolbarHeight

        Rectangle {
            id: back
            objectName: "backButton"
            visible: bar.backAction !== null || AppShell.router.depth > 1
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            width: visible ? 48 : 0
            height: 48
            radius: 24
            color: backTap.pressed ? Qt.rgba(bar.foreground.r, bar.foreground.g, bar.foreground.b, 0.12)
                                   : "transparent"
            Accessible.role: Accessible.Button
            Accessible.name: AppShell.texts.back
            Accessible.onPressAction: bar.goBack()
            ShellIcon {
                anchors.centerIn: parent
                name: "arrow_back"
                rtlName: "arrow_forward"
                color: bar.foreground
            }
            TapHandler { id: backTap; onTapped: bar.goBack() }
        }

        Text {
            id: titleText
            objectName: "appBarTitle"
            anchors.left: back.right
            anchors.leftMargin: back.visible ? 4 : 16
            anchors.right: actionRow.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: bar.title
            font: Theme.text.titleLarge.font
            color: bar.foreground
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignLeft
            textFormat: Text.PlainText
            Accessible.role: Accessible.Heading
            Accessible.name: bar.title
        }

        Row {
            id: actionRow
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0
        }
    }

    readonly property color foreground: Theme.appBarForeground

    Column {
        anchors.top: toolbar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        ShellBreadcrumbs {
            width: parent.width
            height: 48
            title: bar.title
            parents: bar.parents
        }
        Item {
            id: bottomSlot
            width: parent.width
            height: bar.bottomContent ? bar.bottomContent.implicitHeight : 0
        }
    }

    function placeBottom() {
        if (!bottomContent) return
        bottomContent.parent = bottomSlot
        bottomContent.width = Qt.binding(function() { return bottomSlot.width })
    }
    onBottomContentChanged: placeBottom()
    Component.onCompleted: placeBottom()
}
