import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Orvanta

// The application window: the routed pages in the user's language, reading
// direction, theme and text scale.
ApplicationWindow {
    id: root
    objectName: "rootWindow"
    width: 1280
    height: 720
    visible: true
    title: AppShell.texts.productName
    color: Theme.scaffoldBackground
    font.family: Theme.fontFamily
    locale: Localization.locale

    Item {
        id: content
        objectName: "shellContent"
        anchors.fill: parent
        LayoutMirroring.enabled: Localization.rightToLeft
        LayoutMirroring.childrenInherit: true

        ShellNavigator {
            anchors.fill: parent
        }
    }

    // While the Windows player sounds an adhan: the adhan screen over everything.
    AdhanLayer {}

    // The notices the root's services ask to show over whatever is on screen.
    NoticeDialog {
        id: inboxPrompt
        onClosed: if (InboxPrompt) InboxPrompt.finished()
        Component.onCompleted: InboxPrompt.windowListening = true
        // At the end of the run the scope (and its prompt) may already be gone.
        Component.onDestruction: if (InboxPrompt) InboxPrompt.windowListening = false
    }
    // Where a shared file is saved.
    ShareSaveDialog {}

    Connections {
        target: InboxPrompt
        function onShowRequested(notices) { inboxPrompt.openWith(notices) }
    }
}
