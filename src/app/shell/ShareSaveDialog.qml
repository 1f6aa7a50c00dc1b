import QtQuick
import Orvanta

// Where a shared file goes on the desktop: the save dialog the share service
// asks for through SaveFilePrompt, answered with the chosen file (or
// cancelled). It opens in the suggested file's folder (the documents
// folder) with its name. The window listens for the requests and makes this
// dialog on the first one.
//
//   dialog.openFor(file, nameFilter)
SystemFileDialog {
    objectName: "shareSaveDialog"

    function openFor(file, nameFilter) { openToSave(file, nameFilter) }

    onChosen: (path) => SaveFilePrompt.choose(path)
    onDismissed: SaveFilePrompt.cancel()
}
