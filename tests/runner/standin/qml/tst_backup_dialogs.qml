import QtQuick
import QtQuick.Controls
import QtTest
import Orvanta

// The backup screen's buttons open the host's file dialogs (over this
// window, as over the program's): a typed name saves on the first click
// after start, the file restores, and the dialog speaks the interface
// language in its direction.
Item {
    id: root
    width: 900
    height: 700

    Component {
        id: screenComponent
        BackupScreen { anchors.fill: parent }
    }

    TestCase {
        name: "BackupDialogs"
        when: windowShown

        property var screen: null

        function make() {
            screen = createTemporaryObject(screenComponent, root)
            verify(screen)
            waitForRendering(screen)
        }
        // The first visible item below `item` (popups included) for which
        // `test` holds.
        function findItem(item, test) {
            if (!item || !item.visible) return null
            if (test(item)) return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findItem(item.children[i], test)
                if (found) return found
            }
            return null
        }
        function overlay() { return root.Overlay.overlay }
        function dialogItem(name) { return findItem(overlay(), (i) => i.objectName === name) }
        // A button (anything checkable, and so an AbstractButton) by its text.
        function button(text) { return findItem(overlay(), (i) => i.checkable !== undefined && i.text === text) }
        function typeText(field, text) {
            field.forceActiveFocus()
            field.selectAll()
            keyClick(Qt.Key_Delete)
            for (const c of text) keyClick(c)
        }

        function cleanup() {
            SettingsModel.setLanguage("en")
        }

        function test_aTypedNameSavesOnTheFirstClickAfterStartAndRestores() {
            verify(backupDriver.setString("settings.palette", "ocean"))
            make()
            // The first click of the run: the dialog's module is read now.
            mouseClick(findChild(screen, "backupSaveButton"))
            tryVerify(() => dialogItem("fileNameTextField") !== null, 10000)
            const field = dialogItem("fileNameTextField")
            verify(field.text.startsWith("Orvanta-") && field.text.endsWith(".json"), field.text)
            verify(button("Save") !== null, "a save says Save")
            verify(button("Open") === null)

            // A name of the user's own, without an extension, confirmed with Enter.
            typeText(field, "mybackup")
            keyClick(Qt.Key_Return)
            const saved = backupDriver.documentsFolder() + "/mybackup.json"
            tryVerify(() => backupDriver.fileExists(saved), 5000, "saved in Documents")
            tryVerify(() => screen.children.length > 0 && findChild(screen, "backupSave").enabled)
            tryVerify(() => dialogItem("fileNameTextField") === null)

            // Something changes; the backup brings it back.
            verify(backupDriver.setString("settings.palette", "sunset"))
            mouseClick(findChild(screen, "backupRestoreButton"))
            tryVerify(() => dialogItem("fileDialogListView") !== null, 10000)
            verify(dialogItem("fileNameTextField") === null, "an open dialog takes no name")
            const isEntry = (i) => i.objectName.startsWith("fileDialogDelegate") && String(i.file).endsWith("/mybackup.json")
            tryVerify(() => findItem(overlay(), isEntry) !== null, 5000, JSON.stringify(backupDriver.documentsFiles()))
            const entry = findItem(overlay(), isEntry)
            mouseClick(entry)
            const open = button("Open")
            verify(open)
            tryVerify(() => open.enabled)
            mouseClick(open)
            const confirm = findChild(screen, "backupConfirmDialog")
            tryVerify(() => confirm.opened, 5000)
            mouseClick(findChild(confirm.contentItem, "backupConfirmAccept"))
            tryVerify(() => backupDriver.storedString("settings.palette") === "ocean", 5000)
        }

        // In Persian Qt's own texts are Persian and the dialog reads right to
        // left; cancelling answers nothing and changes nothing.
        function test_thePersianDialogSpeaksPersianFromRightToLeft() {
            SettingsModel.setLanguage("fa")
            make()
            const before = backupDriver.documentsFiles().length
            mouseClick(findChild(screen, "backupSaveButton"))
            tryVerify(() => dialogItem("fileNameTextField") !== null, 10000)
            const field = dialogItem("fileNameTextField")
            const save = button("ذخیره")
            const cancel = button("انصراف")
            verify(save !== null, "Save in Persian")
            verify(cancel !== null, "Cancel in Persian")
            // Right to left: the field's label stands to the right of the field.
            const label = findItem(overlay(), (i) => i.text === "نام فایل")
            verify(label, "the name label in Persian")
            // (Layouts place their items on the next frame.)
            tryVerify(() => label.mapToItem(null, 0, 0).x > field.mapToItem(null, 0, 0).x)
            mouseClick(cancel)
            tryVerify(() => dialogItem("fileNameTextField") === null)
            tryVerify(() => findChild(screen, "backupSave").enabled)
            compare(backupDriver.documentsFiles().length, before)
        }

        // Pictures of the save and open dialogs in every language and theme,
        // for looking at (only with ORVANTA_DIALOG_SHOTS set).
        function test_zPictures() {
            const folder = backupDriver.shotsFolder()
            if (folder.length === 0) skip("ORVANTA_DIALOG_SHOTS is not set")
            for (const language of ["fa", "ar", "en"]) {
                for (const dark of [false, true]) {
                    SettingsModel.setLanguage(language)
                    Theme.dark = dark
                    make()
                    for (const kind of ["Save", "Restore"]) {
                        mouseClick(findChild(screen, "backup" + kind + "Button"))
                        tryVerify(() => dialogItem("fileDialogListView") !== null, 10000)
                        wait(400)
                        const image = grabImage(root)
                        image.save(folder + "/dialog-" + kind.toLowerCase() + "-" + language + "-"
                                   + (dark ? "dark" : "light") + ".png")
                        keyClick(Qt.Key_Escape)
                        tryVerify(() => dialogItem("fileDialogListView") === null)
                        tryVerify(() => findChild(screen, "backupSave").enabled)
                    }
                }
            }
            Theme.dark = false
        }
    }
}
