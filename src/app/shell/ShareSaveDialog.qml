import QtQuick
import QtQuick.Dialogs
import Orvanta

// Where a shared file goes on the desktop: the save dialog the share service
// asks for through SaveFilePrompt, answered with the chosen file (or
// cancelled). It opens in the documents folder with the suggested name.
FileDialog {
    id: dialog
    objectName: "shareSaveDialog"

    function openFor(file, nameFilter) {
        nameFilters = [nameFilter]
        const text = file.toString()
        currentFolder = text.slice(0, text.lastIndexOf("/"))
        selectedFile = file
        open()
    }

    fileMode: FileDialog.SaveFile
    onAccepted: SaveFilePrompt.choose(selectedFile)
    onRejected: SaveFilePrompt.cancel()

    Component.onCompleted: SaveFilePrompt.windowListening = true
    // At the end of the run the scope (and its prompt) may already be gone.
    Component.onDestruction: if (SaveFilePrompt) SaveFilePrompt.windowListening = false

    property Connections requests: Connections {
        target: SaveFilePrompt
        function onSaveRequested(file, nameFilter) { dialog.openFor(file, nameFilter) }
    }
}
