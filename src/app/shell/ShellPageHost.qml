import QtQuick
import Orvanta

// One routed page on the navigator: loads the page's component and hands it
// the route's typed arguments. Keeps the route's identity so the navigator
// can tell pages apart.
Item {
    id: host
    property var routeInfo: ({})
    property string identity
    readonly property Item page: loader.item

    objectName: "page_" + (routeInfo.page || "")

    // Every page stands on the scaffold colour, also while it slides in.
    Rectangle {
        anchors.fill: parent
        color: Theme.scaffoldBackground
    }

    Loader {
        id: loader
        anchors.fill: parent
        Component.onCompleted: {
            setSource(AppShell.pageUrl(host.routeInfo.page || ""), {})
        }
        onLoaded: {
            if ("routeInfo" in item) item.routeInfo = host.routeInfo
            if ("routeArguments" in item) item.routeArguments = host.routeInfo.arguments || ({})
            // Pages that open other screens ask for their route.
            if (item.openRoute) item.openRoute.connect((path, extra) => AppShell.router.push(path, extra))
            // Pages that close themselves (an editor after saving) ask for it.
            if (item.closePage) item.closePage.connect(() => AppShell.router.pop())
            // Full-screen pages that lead back to the home screen ask for it.
            if (item.closeToRoot) item.closeToRoot.connect(() => AppShell.router.popToRoot())
        }
    }
}
