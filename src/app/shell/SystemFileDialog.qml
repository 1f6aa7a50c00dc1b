import QtQuick
import QtQuick.Dialogs
import Orvanta

// The desktop program's file dialog for one save or open (see
// FileDialogAssist): Qt's own dialog in the interface language and reading
// direction, opening in the documents folder. Each opening answers once.
//
//   dialog.openToSave(suggestedFileUrl, "Calendar files (*.ics)")
//   dialog.openToOpen("JSON (*.json)")
//   onChosen: (path) => …      // "" when the answer names no usable file
//   onDismissed: …
FileDialog {
    id: dialog
    objectName: "systemFileDialog"

    signal chosen(string path)
    signal dismissed()

    function openToSave(suggestedFile, nameFilter) { assist.openToSave(suggestedFile, nameFilter) }
    function openToOpen(nameFilter) { assist.openToOpen(nameFilter) }

    onAccepted: assist.finish(true)
    onRejected: assist.finish(false)

    FileDialogAssist {
        id: assist
        dialog: dialog
        onChosen: (path) => dialog.chosen(path)
        onDismissed: dialog.dismissed()
    }
}
