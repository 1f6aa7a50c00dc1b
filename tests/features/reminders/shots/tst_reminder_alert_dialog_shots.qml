import QtQuick
import QtTest
import Orvanta

// Not a test: scripts/screenshots runs it to picture the reminder editor's
// alert dialog in every language, theme and width (dialogs cannot be
// opened by a route). It saves into reminderProbe.shotsFolder().
Item {
    id: root
    width: 1024
    height: 760

    Component {
        id: editorComponent
        Item {
            property alias screen: editor
            LayoutMirroring.enabled: Localization.rightToLeft
            LayoutMirroring.childrenInherit: true
            ReminderEditorScreen { id: editor; anchors.fill: parent }
        }
    }

    TestCase {
        name: "ReminderAlertDialogShots"
        when: windowShown

        function test_shots() {
            const folder = reminderProbe.shotsFolder()
            verify(folder.length > 0, "no folder for the shots")
            for (const width of [599, 1024]) {
                for (const language of ["fa", "ar", "en"]) {
                    for (const theme of ["light", "dark"]) {
                        SettingsModel.setLanguage(language)
                        SettingsModel.setTheme(theme)
                        const frame = createTemporaryObject(editorComponent, root, {
                            width: width, height: 760 })
                        frame.screen.routeArguments = { isNew: true, date: "2025-03-21" }
                        waitForRendering(frame)
                        // The alerts section lies below the fold: scroll it into view.
                        const scroller = findChild(frame.screen, "reminderEditorScroll")
                        const add = findChild(frame.screen, "alertAdd")
                        scroller.contentY = Math.max(0, Math.min(scroller.contentHeight - scroller.height,
                                                                 add.mapToItem(scroller.contentItem, 0, 0).y - scroller.height / 2))
                        waitForRendering(frame)
                        mouseClick(add)
                        tryCompare(findChild(frame.screen, "eventAlertDialog"), "opened", true)
                        wait(400)
                        const name = language + "-" + theme + "-" + width + "-reminder-alert-dialog.png"
                        grabImage(frame).save(folder + "/" + name)  // throws when it cannot
                        frame.destroy()
                        wait(50)
                    }
                }
            }
        }
    }
}
