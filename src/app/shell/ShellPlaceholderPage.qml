import QtQuick
import Orvanta

// The page of a route whose screen is not built yet: the navigation bar with
// the route's title and parents, and a short note.
Rectangle {
    id: page
    objectName: "placeholderPage"
    property var routeInfo: ({})
    property var routeArguments: ({})
    readonly property string pageName: routeInfo.page || ""
    readonly property string title: {
        AppShell.texts  // re-evaluate when the language changes
        return AppShell.pageTitle(pageName, routeArguments)
    }

    color: Theme.scaffoldBackground

    AppNavigationBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        title: page.title
        parents: {
            AppShell.texts
            return AppShell.pageParents(page.pageName, page.routeArguments)
        }
    }

    Text {
        objectName: "placeholderText"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        text: AppShell.texts.comingSoon
        font: Theme.text.bodyLarge.font
        color: Theme.colors.onSurfaceVariant
        textFormat: Text.PlainText
    }
}
