import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// Creates or edits one personal event: title and notes, the date in any
// calendar, the time, the repetition, the alerts, the colour and the
// switch. Saving or deleting an occurrence of a series first asks whether
// only that occurrence or the whole series is meant. The screen closes
// itself (closePage) after a successful write; a failed one leaves it open
// with a message.
Rectangle {
    id: screen
    objectName: "reminderEditorScreen"

    property var routeInfo: ({})
    property var routeArguments: ({})

    signal openRoute(string path, var extra)
    signal closePage()

    readonly property var texts: Localization.texts
    readonly property real pagePadding: width >= 1024 ? 32 : width >= 600 ? 24 : 16
    property string titleError

    function text(key) { return texts.text(key) }

    function save() {
        const step = editor.prepareSave(titleField.text)
        titleError = step === "titleMissing" ? text("reminderEditorTitleMissing") : ""
        if (step === "askScope") {
            scopeDialog.forDelete = false
            scopeDialog.open()
        } else if (step === "ready") {
            editor.save(titleField.text, notesField.text, "wholeSeries")
        }
    }

    function remove() {
        if (editor.busy) return
        if (editor.occurrenceEdit) {
            scopeDialog.forDelete = true
            scopeDialog.open()
        } else {
            deleteDialog.open()
        }
    }

    function editAlert(index) {
        const current = index >= 0 ? editor.alertAt(index) : null
        alertDialog.openFor(index, current ? current.daysBefore : 0,
                            current ? current.hour : editor.defaultAlertHour,
                            current ? current.minute : editor.defaultAlertMinute)
    }

    color: Theme.scaffoldBackground

    ReminderEditorModel {
        id: editor
        objectName: "reminderEditorModel"
        onMessage: function (message) { snack.show(message) }
        onCloseRequested: screen.closePage()
    }

    // Opens once, with the first route arguments (the page host hands them
    // over after the page is made).
    function openOnce() {
        if (editor.opened || Object.keys(routeArguments).length === 0) return
        editor.open(routeArguments)
        titleField.text = editor.initialTitle
        notesField.text = editor.initialNotes
        if (editor.isNew) titleField.forceActiveFocus()
    }
    Component.onCompleted: openOnce()
    onRouteArgumentsChanged: openOnce()

    AppNavigationBar {
        id: appBar
        objectName: "reminderEditorAppBar"
        anchors.left: parent.left
        anchors.right: parent.right
        title: screen.text(editor.isNew ? "titleNewReminder" : "titleEditReminder")
        parents: [{ label: screen.text("titleReminders"), path: "/reminders" }]
        actions: [
            ToolButton {
                objectName: "reminderDelete"
                visible: editor.existing
                enabled: !editor.busy
                onClicked: screen.remove()
                Accessible.name: screen.text("reminderEditorDelete")
                ToolTip.visible: hovered
                ToolTip.text: screen.text("reminderEditorDelete")
                contentItem: AppIcon { name: "delete"; color: Theme.appBarForeground }
                background: Item { implicitWidth: 48; implicitHeight: 48 }
            }
        ]
    }

    EmptyView {
        objectName: "reminderNotFound"
        visible: editor.notFound
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        icon: "search_off"
        title: screen.text("reminderEditorNotFound")
    }

    Flickable {
        id: scroller
        objectName: "reminderEditorScroll"
        visible: !editor.notFound
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: form.implicitHeight + 2 * screen.pagePadding
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: form
            width: Math.min(840, scroller.width - 2 * screen.pagePadding)
            x: (scroller.width - width) / 2
            y: screen.pagePadding
            spacing: 16

            Rectangle {
                objectName: "occurrenceBanner"
                visible: editor.occurrenceEdit
                Layout.fillWidth: true
                implicitHeight: bannerRow.implicitHeight + 24
                radius: 12
                color: Theme.colors.secondaryContainer
                RowLayout {
                    id: bannerRow
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 12
                    AppIcon { name: "edit_calendar"; color: Theme.colors.onSecondaryContainer }
                    Text {
                        Layout.fillWidth: true
                        text: editor.occurrenceBanner
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.text.bodyMedium.font
                        color: Theme.colors.onSecondaryContainer
                        horizontalAlignment: Text.AlignLeft
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                OutlinedTextField {
                    id: titleField
                    objectName: "reminderTitleField"
                    Layout.fillWidth: true
                    placeholderText: screen.text("reminderEditorTitleField")
                    maximumLength: 100
                    hasError: screen.titleError.length > 0
                    onAccepted: notesField.forceActiveFocus()
                }
                Text {
                    objectName: "reminderTitleError"
                    visible: screen.titleError.length > 0
                    Layout.fillWidth: true
                    text: screen.titleError
                    textFormat: Text.PlainText
                    font: Theme.text.bodySmall.font
                    color: Theme.colors.error
                    horizontalAlignment: Text.AlignLeft
                }
            }

            TextArea {
                id: notesField
                objectName: "reminderNotesField"
                Layout.fillWidth: true
                placeholderText: screen.text("reminderEditorNotesField")
                wrapMode: TextEdit.Wrap
                font: Theme.text.bodyLarge.font
                color: Theme.colors.onSurface
                placeholderTextColor: Theme.colors.onSurfaceVariant
                horizontalAlignment: TextEdit.AlignLeft
                // One to four lines.
                Layout.maximumHeight: 4 * font.pixelSize * 1.5 + topPadding + bottomPadding
                onTextChanged: if (text.length > 500) text = text.slice(0, 500)
                background: Rectangle {
                    implicitHeight: 52
                    radius: 8
                    color: "transparent"
                    border.width: notesField.activeFocus ? 2 : 1
                    border.color: notesField.activeFocus ? Theme.colors.primary : Theme.colors.outline
                }
            }

            SectionCard {
                objectName: "reminderDateSection"
                Layout.fillWidth: true
                icon: "event"
                title: screen.text("reminderEditorDateSection")
                CalendarDateFields {
                    objectName: "reminderDateFields"
                    calendar: editor.calendar
                    day: editor.day
                    month: editor.month
                    year: editor.year
                    calendarChoices: editor.calendarChoices
                    dayChoices: editor.dayChoices
                    monthChoices: editor.monthChoices
                    yearChoices: editor.yearChoices
                    footer: editor.dateFooter
                    onCalendarChosen: function (value) { editor.chooseCalendar(value) }
                    onDayChosen: function (value) { editor.chooseDay(value) }
                    onMonthChosen: function (value) { editor.chooseMonth(value) }
                    onYearChosen: function (value) { editor.chooseYear(value) }
                }
            }

            SectionCard {
                objectName: "reminderTimeSection"
                Layout.fillWidth: true
                icon: "schedule"
                title: screen.text("reminderEditorTimeSection")
                ColumnLayout {
                    spacing: 4
                    SettingsSwitchTile {
                        objectName: "reminderAllDay"
                        Layout.fillWidth: true
                        title: screen.text("reminderAllDay")
                        checked: editor.allDay
                        onToggled: function (value) { editor.setAllDay(value) }
                    }
                    ItemDelegate {
                        objectName: "reminderTimeRow"
                        visible: !editor.allDay
                        Layout.fillWidth: true
                        onClicked: timeDialog.openAt(editor.hour, editor.minute)
                        background: Item {}
                        contentItem: RowLayout {
                            spacing: 12
                            AppIcon { name: "schedule"; color: Theme.colors.onSurfaceVariant }
                            Text {
                                objectName: "reminderTimeText"
                                Layout.fillWidth: true
                                text: editor.timeText
                                textFormat: Text.PlainText
                                font: Theme.text.titleMedium.font
                                color: Theme.colors.onSurface
                                horizontalAlignment: Text.AlignLeft
                            }
                            AppIcon { name: "edit"; color: Theme.colors.onSurfaceVariant }
                        }
                    }
                }
            }

            SectionCard {
                objectName: "reminderRepeatSection"
                visible: editor.showRepeat
                Layout.fillWidth: true
                icon: "repeat"
                title: screen.text("reminderEditorRepeatSection")
                ColumnLayout {
                    spacing: 12
                    Flow {
                        objectName: "reminderFrequencies"
                        Layout.fillWidth: true
                        spacing: 8
                        Repeater {
                            model: editor.frequencies
                            ChoiceChip {
                                required property var modelData
                                objectName: "frequency_" + modelData.value
                                text: modelData.label
                                selected: editor.frequency === modelData.value
                                onClicked: editor.setFrequency(modelData.value)
                            }
                        }
                    }
                    StepperRow {
                        objectName: "reminderInterval"
                        visible: editor.frequency !== "once"
                        Layout.fillWidth: true
                        label: editor.intervalLabel
                        canDecrease: editor.interval > 1
                        canIncrease: editor.interval < 999
                        decreaseTooltip: screen.text("reminderEditorLess")
                        increaseTooltip: screen.text("reminderEditorMore")
                        onDecreased: editor.stepInterval(-1)
                        onIncreased: editor.stepInterval(1)
                    }
                    ColumnLayout {
                        visible: editor.frequency === "weekly"
                        Layout.fillWidth: true
                        spacing: 8
                        Text {
                            Layout.fillWidth: true
                            text: screen.text("reminderEditorWeekdays")
                            textFormat: Text.PlainText
                            font: Theme.text.labelLarge.font
                            color: Theme.colors.onSurfaceVariant
                            horizontalAlignment: Text.AlignLeft
                        }
                        Flow {
                            objectName: "reminderWeekdays"
                            Layout.fillWidth: true
                            spacing: 8
                            Repeater {
                                model: editor.weekdays
                                ChoiceChip {
                                    required property var modelData
                                    objectName: "weekday_" + modelData.iso
                                    text: modelData.label
                                    tooltip: modelData.tooltip
                                    selected: modelData.selected
                                    onClicked: editor.toggleWeekday(modelData.iso)
                                }
                            }
                        }
                    }
                    ColumnLayout {
                        objectName: "reminderPolicy"
                        visible: editor.policyVisible
                        Layout.fillWidth: true
                        spacing: 8
                        Text {
                            Layout.fillWidth: true
                            text: screen.text("reminderEditorMissingDay")
                            textFormat: Text.PlainText
                            font: Theme.text.labelLarge.font
                            color: Theme.colors.onSurfaceVariant
                            horizontalAlignment: Text.AlignLeft
                        }
                        SegmentedSelector {
                            objectName: "reminderPolicySelector"
                            Layout.fillWidth: true
                            values: ["lastDayOfMonth", "skip"]
                            selected: editor.policy
                            labelOf: function (value) {
                                return screen.text(value === "skip" ? "reminderEditorPolicySkip" : "reminderEditorPolicyLastDay")
                            }
                            onChosen: function (value) { editor.setPolicy(value) }
                        }
                    }
                    ColumnLayout {
                        visible: editor.frequency !== "once"
                        Layout.fillWidth: true
                        spacing: 8
                        Text {
                            Layout.fillWidth: true
                            text: screen.text("reminderEditorEnds")
                            textFormat: Text.PlainText
                            font: Theme.text.labelLarge.font
                            color: Theme.colors.onSurfaceVariant
                            horizontalAlignment: Text.AlignLeft
                        }
                        Flow {
                            Layout.fillWidth: true
                            spacing: 8
                            ChoiceChip {
                                objectName: "endsNever"
                                text: screen.text("reminderEditorNever")
                                selected: !editor.hasCount
                                onClicked: editor.setHasCount(false)
                            }
                            ChoiceChip {
                                objectName: "endsAfterCount"
                                text: editor.countLabel
                                selected: editor.hasCount
                                onClicked: editor.setHasCount(true)
                            }
                        }
                        StepperRow {
                            objectName: "reminderCount"
                            visible: editor.hasCount
                            Layout.fillWidth: true
                            label: editor.countLabel
                            canDecrease: editor.count > 1
                            canIncrease: editor.count < 999
                            decreaseTooltip: screen.text("reminderEditorLess")
                            increaseTooltip: screen.text("reminderEditorMore")
                            onDecreased: editor.stepCount(-1)
                            onIncreased: editor.stepCount(1)
                        }
                    }
                }
            }

            SectionCard {
                objectName: "reminderAlertsSection"
                Layout.fillWidth: true
                icon: "notifications"
                title: screen.text("reminderEditorAlertsSection")
                ColumnLayout {
                    spacing: 0
                    Repeater {
                        model: editor.alerts
                        ItemDelegate {
                            id: alertRow
                            required property var modelData
                            required property int index
                            objectName: "alertRow_" + index
                            Layout.fillWidth: true
                            onClicked: screen.editAlert(index)
                            background: Item {}
                            contentItem: RowLayout {
                                spacing: 12
                                AppIcon { name: "alarm"; color: Theme.colors.onSurfaceVariant }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 0
                                    Text {
                                        objectName: "alertTitle"
                                        Layout.fillWidth: true
                                        text: alertRow.modelData.title
                                        textFormat: Text.PlainText
                                        font: Theme.text.bodyLarge.font
                                        color: Theme.colors.onSurface
                                        horizontalAlignment: Text.AlignLeft
                                    }
                                    Text {
                                        Layout.fillWidth: true
                                        text: alertRow.modelData.timeText
                                        textFormat: Text.PlainText
                                        font: Theme.text.bodySmall.font
                                        color: Theme.colors.onSurfaceVariant
                                        horizontalAlignment: Text.AlignLeft
                                    }
                                }
                                ToolButton {
                                    objectName: "alertRemove"
                                    onClicked: editor.removeAlert(alertRow.index)
                                    Accessible.name: screen.text("reminderEditorRemoveAlert")
                                    ToolTip.visible: hovered
                                    ToolTip.text: screen.text("reminderEditorRemoveAlert")
                                    contentItem: AppIcon { name: "close"; color: Theme.colors.onSurfaceVariant }
                                    background: Item { implicitWidth: 40; implicitHeight: 40 }
                                }
                            }
                        }
                    }
                    TextButton {
                        objectName: "alertAdd"
                        text: screen.text("reminderEditorAddAlert")
                        onClicked: screen.editAlert(-1)
                    }
                }
            }

            SectionCard {
                objectName: "reminderColorSection"
                Layout.fillWidth: true
                icon: "palette"
                title: screen.text("reminderEditorColorSection")
                Flow {
                    spacing: 12
                    Repeater {
                        model: editor.colors
                        Rectangle {
                            required property var modelData
                            required property int index
                            readonly property bool isSelected: editor.colorIndex === index
                            objectName: "color_" + index
                            width: 40
                            height: 40
                            radius: 20
                            color: modelData
                            Accessible.role: Accessible.RadioButton
                            Accessible.checkable: true
                            Accessible.checked: isSelected
                            Accessible.onPressAction: editor.setColorIndex(index)
                            AppIcon {
                                anchors.centerIn: parent
                                visible: parent.isSelected
                                name: "check"
                                color: "white"
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: editor.setColorIndex(parent.index)
                            }
                        }
                    }
                }
            }

            SettingsSwitchTile {
                objectName: "reminderEnabled"
                Layout.fillWidth: true
                title: screen.text("reminderEditorEnabled")
                checked: editor.eventEnabled
                onToggled: function (value) { editor.setEventEnabled(value) }
            }

            CalendarExportActions {
                objectName: "reminderExport"
                // Only a stored event has a day to share.
                visible: editor.exportValue.uid !== undefined
                Layout.fillWidth: true
                exportValue: editor.exportValue
                onFailed: (text) => snack.show(text)
            }

            FilledButton {
                objectName: "reminderSave"
                Layout.fillWidth: true
                iconName: "check"
                text: screen.text("reminderEditorSave")
                enabled: !editor.busy
                onClicked: screen.save()
            }
        }
    }

    ReminderScopeDialog {
        id: scopeDialog
        parent: screen
        onChosenScope: function (scope) {
            if (forDelete) {
                if (scope === "thisOnly") editor.deleteEvent("thisOnly")
                else deleteDialog.open()
            } else {
                editor.save(titleField.text, notesField.text, scope)
            }
        }
    }
    ReminderDeleteDialog {
        id: deleteDialog
        parent: screen
        onConfirmed: editor.deleteEvent("wholeSeries")
    }
    EventAlertDialog {
        id: alertDialog
        parent: screen
        onConfirmedAlert: function (index, days, hour, minute) { editor.putAlert(index, days, hour, minute) }
    }
    ReminderTimeDialog {
        id: timeDialog
        parent: screen
        onConfirmedTime: function (hour, minute) { editor.setTime(hour, minute) }
    }

    ShellSnackBar { id: snack }
}
