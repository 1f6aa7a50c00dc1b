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

    // The adhan screen, the notice dialog and the save dialog are made when
    // first needed, then kept: none shows at start-up, and their types (the
    // file dialog's module among them) are read only then. They are loaded by
    // address for that reason.

    // While the Windows player sounds an adhan: the adhan screen over everything.
    readonly property bool adhanActive: AdhanPlaybackHost !== null && AdhanPlaybackHost.active
    onAdhanActiveChanged: if (adhanActive) adhanLoader.active = true
    Loader {
        id: adhanLoader
        active: false
        source: "../features/prayer/presentation/AdhanLayer.qml"
    }

    // The notices the root's services ask to show over whatever is on screen.
    Loader {
        id: noticeLoader
        active: false
        source: "../features/inbox/presentation/NoticeDialog.qml"
        onLoaded: item.closed.connect(() => { if (InboxPrompt) InboxPrompt.finished() })
    }
    Connections {
        target: InboxPrompt
        function onShowRequested(notices) {
            noticeLoader.active = true
            noticeLoader.item.openWith(notices)
        }
    }

    // Where a shared file is saved. The dialog's module may still be on its
    // way when the first request comes: the request waits for it.
    Loader {
        id: saveLoader
        active: false
        source: "shell/ShareSaveDialog.qml"
        property var waiting: null
        onLoaded: {
            const request = waiting
            waiting = null
            if (request) item.openFor(request.file, request.nameFilter)
        }
        onStatusChanged: if (status === Loader.Error && waiting) {
            waiting = null
            SaveFilePrompt.choose("")
        }
    }
    Connections {
        target: SaveFilePrompt
        function onSaveRequested(file, nameFilter) {
            if (saveLoader.item) {
                saveLoader.item.openFor(file, nameFilter)
                return
            }
            saveLoader.waiting = { file: file, nameFilter: nameFilter }
            saveLoader.active = true
        }
    }

    Component.onCompleted: {
        // An adhan already sounding when the window is made.
        if (adhanActive) adhanLoader.active = true
        InboxPrompt.windowListening = true
        SaveFilePrompt.windowListening = true
    }
    // At the end of the run the scope (and its prompts) may already be gone.
    Component.onDestruction: {
        if (InboxPrompt) InboxPrompt.windowListening = false
        if (SaveFilePrompt) SaveFilePrompt.windowListening = false
    }
}
