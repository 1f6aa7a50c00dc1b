import QtQuick
import QtTest
import Orvanta

// Not a test: scripts/screenshots runs it to picture the reminder editor's
// alert dialog, and its refusals of a stored interval out of range and of a
// start past the stored end, in every language, theme and width (dialogs and
// snack bars cannot be reached by a route). It saves into
// reminderProbe.shotsFolder().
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

        function series(rule) {
            return [{ id: "s", title: "Arabic class", notes: "", rule: rule, time: "18:30", colorIndex: 1,
                      isEnabled: true, excludedDates: [],
                      createdAt: "2025-01-01T00:00:00.000Z", updatedAt: "2025-01-01T00:00:00.000Z" }]
        }

        function test_refusalShots() {
            const folder = reminderProbe.shotsFolder()
            verify(folder.length > 0, "no folder for the shots")
            const cases = [
                { shot: "reminder-editor-interval-error",
                  events: series({ frequency: "daily", interval: 1500,
                                   start: { calendar: "gregorian", year: 2025, month: 3, day: 3 } }),
                  change: function (screen) {} },
                { shot: "reminder-editor-end-error",
                  events: series({ frequency: "weekly", start: { calendar: "gregorian", year: 2025, month: 3, day: 3 },
                                   until: { calendar: "gregorian", year: 2025, month: 6, day: 30 } }),
                  change: function (screen) {
                      const fields = findChild(screen, "reminderDateFields")
                      fields.calendarChosen("gregorian")
                      fields.monthChosen(7)
                  } },
            ]
            for (const c of cases) {
                for (const width of [599, 1024]) {
                    for (const language of ["fa", "ar", "en"]) {
                        for (const theme of ["light", "dark"]) {
                            SettingsModel.setLanguage(language)
                            SettingsModel.setTheme(theme)
                            reminderProbe.failWrites(false)
                            reminderProbe.seed(JSON.stringify(c.events))
                            const frame = createTemporaryObject(editorComponent, root, { width: width, height: 760 })
                            frame.screen.routeArguments = { isNew: false, id: "s", occurrence: null }
                            waitForRendering(frame)
                            c.change(frame.screen)
                            // As Save does (the button lies below the fold).
                            findChild(frame.screen, "reminderEditorModel").prepareSave("Arabic class")
                            tryCompare(findChild(frame.screen, "snackBar"), "visible", true)
                            wait(400)
                            grabImage(frame).save(folder + "/" + language + "-" + theme + "-" + width + "-" + c.shot + ".png")
                            frame.destroy()
                            wait(50)
                        }
                    }
                }
            }
        }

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
