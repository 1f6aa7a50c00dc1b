import QtQuick
import QtQuick.Dialogs
import Orvanta

// Where a shared file goes on the desktop: the save dialog the share service
// asks for through SaveFilePrompt, answered with the chosen file (or
// cancelled). It opens in the documents folder with the suggested name. The
// window listens for the requests and makes this dialog on the first one.
//
//   dialog.openFor(file, nameFilter)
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
}
