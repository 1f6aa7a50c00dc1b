import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Orvanta

// The sheet about one occasion on one day, rising from the bottom: title and
// description, the day in the occasion's calendar with its source, showing
// the day in the main calendar, sharing it as a calendar file, and for
// occasions with an id following it and one alert before it.
//
//   OccasionDetailsSheet { id: sheet; onShowDayRequested: AppShell.router.popToRoot() }
//   sheet.openFor(entry.occasion, dayKey)
Popup {
    id: sheet
    objectName: "occasionDetailsSheet"

    readonly property alias details: details
    readonly property alias reminderDialog: reminderDialog

    // The main calendar now shows the day; the host closes what covers it.
    signal showDayRequested()
    signal message(string text)

    function openFor(occasion, dayKey) {
        details.occasion = occasion
        details.dayKey = dayKey
        scroller.contentY = 0
        open()
    }

    OccasionDetailsModel {
        id: details
        dark: Theme.dark
    }

    parent: T.Overlay.overlay
    modal: true
    // Keys (Escape above all) go to it, not to the page beneath.
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(parent ? parent.width : 640, 640)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    height: Math.min(column.implicitHeight + 40, (parent ? parent.height : 800) * 0.9)
    padding: 0
    topPadding: 24

    enter: Transition { NumberAnimation { property: "y"; from: sheet.parent ? sheet.parent.height : 0; duration: 220; easing.type: Easing.OutCubic } }
    exit: Transition { NumberAnimation { property: "y"; to: sheet.parent ? sheet.parent.height : 0; duration: 180; easing.type: Easing.InCubic } }

    background: Rectangle {
        color: Theme.colors.surfaceContainerLow
        radius: 28
        // Square bottom corners: the sheet stands on the window's edge.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 10
            width: 32
            height: 4
            radius: 2
            color: Theme.colors.onSurfaceVariant
            opacity: 0.4
        }
    }

    contentItem: Flickable {
        id: scroller
        objectName: "occasionDetailsScroll"
        contentHeight: column.implicitHeight + 16
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        LayoutMirroring.enabled: Localization.rightToLeft
        LayoutMirroring.childrenInherit: true

        ColumnLayout {
            id: column
            x: 16
            width: scroller.width - 32
            spacing: 0

            OccasionTitleView {
                objectName: "detailsTitle"
                Layout.fillWidth: true
                text: details.title
                hasFill: details.look.hasFill === true
                fill: hasFill ? details.look.fill : "transparent"
                textColor: details.look.textColor !== undefined ? details.look.textColor : Theme.colors.onSurface
                bold: details.look.bold === true
                moodIcon: details.look.moodIcon || ""
                moodTooltip: details.look.moodTooltip || ""
                iconColor: details.look.iconColor !== undefined ? details.look.iconColor : Theme.colors.onSurface
            }
            Text {
                objectName: "detailsDescription"
                visible: details.description.length > 0
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: details.description
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.text.bodyMedium.font
                color: Theme.colors.onSurfaceVariant
                horizontalAlignment: Text.AlignLeft
            }

            SheetRow {
                objectName: "detailsSourceRow"
                icon: "event_note"
                title: Localization.texts.text("occasionSourceAndDate")
                subtitle: details.dateLine
            }
            SheetRow {
                objectName: "detailsShowDay"
                icon: "calendar_month"
                title: Localization.texts.text("occasionShowDay")
                onTapped: {
                    details.showDayInCalendar()
                    sheet.close()
                    sheet.showDayRequested()
                }
            }
            CalendarExportActions {
                objectName: "detailsExport"
                Layout.fillWidth: true
                exportValue: details.exportValue
                onFailed: (text) => sheet.message(text)
            }

            Rectangle {
                objectName: "detailsDivider"
                visible: details.followable
                Layout.fillWidth: true
                Layout.topMargin: 8
                Layout.bottomMargin: 8
                height: 1
                color: Theme.colors.outlineVariant
            }
            SheetRow {
                objectName: "detailsFollowRow"
                visible: details.followable
                icon: "bookmark_border"
                title: Localization.texts.text("occasionFollow")
                onTapped: details.setFollowed(!details.followed)
                ThemedSwitch {
                    objectName: "detailsFollowSwitch"
                    checked: details.followed
                    Accessible.name: Localization.texts.text("occasionFollow")
                    onToggled: details.setFollowed(checked)
                }
            }
            SheetRow {
                objectName: "detailsAlertRow"
                visible: details.followable && details.hasAlert
                icon: "notifications_active"
                title: details.alertTitle
                subtitle: details.alertTime
                ToolButton {
                    objectName: "detailsRemoveAlert"
                    implicitWidth: 48
                    implicitHeight: 48
                    Accessible.name: Localization.texts.text("occasionRemoveReminder")
                    ToolTip.visible: hovered
                    ToolTip.text: Localization.texts.text("occasionRemoveReminder")
                    contentItem: AppIcon { name: "notifications_off"; color: Theme.colors.onSurfaceVariant }
                    background: Rectangle { radius: 24; color: Theme.colors.onSurface; opacity: parent.down ? 0.12 : parent.hovered ? 0.06 : 0 }
                    onClicked: details.removeAlert()
                }
            }
            Button {
                id: reminderButton
                objectName: "detailsReminderButton"
                visible: details.followable
                Layout.fillWidth: true
                Layout.topMargin: 8
                implicitHeight: 48
                text: Localization.texts.text(details.hasAlert ? "occasionEditReminder" : "occasionAddReminder")
                font: Theme.text.labelLarge.font
                contentItem: RowLayout {
                    spacing: 8
                    Item { Layout.fillWidth: true }
                    AppIcon {
                        name: details.hasAlert ? "edit" : "notification_add"
                        size: 18
                        color: Theme.colors.onSecondaryContainer
                    }
                    Text {
                        text: reminderButton.text
                        textFormat: Text.PlainText
                        font: reminderButton.font
                        color: Theme.colors.onSecondaryContainer
                    }
                    Item { Layout.fillWidth: true }
                }
                background: Rectangle {
                    radius: 20
                    color: Theme.colors.secondaryContainer
                    Rectangle {
                        anchors.fill: parent
                        radius: parent.radius
                        color: Theme.colors.onSecondaryContainer
                        opacity: reminderButton.down ? 0.12 : reminderButton.hovered ? 0.08 : 0
                    }
                }
                onClicked: reminderDialog.openFor(details.hasAlert ? details.alertDays : -1, details.alertMinutes)
            }
        }
    }

    OccasionReminderDialog {
        id: reminderDialog
        // The sheet may have closed while the dialog was open.
        onConfirmedAlert: (days, minutes) => { if (sheet.visible) details.setAlert(days, minutes) }
    }

    // A list row of the sheet: icon, title, optional subtitle, optional
    // trailing controls; tappable when something listens.
    component SheetRow: Item {
        id: sheetRow
        property string icon
        property string title
        property string subtitle
        default property alias trailing: trailingSlot.data
        signal tapped()
        Layout.fillWidth: true
        implicitHeight: Math.max(56, rowLayout.implicitHeight + 16)
        Accessible.role: Accessible.Button
        Accessible.name: subtitle.length > 0 ? title + "\u060C " + subtitle : title
        Accessible.onPressAction: sheetRow.tapped()
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: Theme.colors.onSurface
            opacity: rowTap.pressed ? 0.1 : rowHover.hovered ? 0.04 : 0
        }
        HoverHandler { id: rowHover }
        TapHandler { id: rowTap; onTapped: sheetRow.tapped() }
        RowLayout {
            id: rowLayout
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 4
            spacing: 16
            AppIcon { name: sheetRow.icon; color: Theme.colors.onSurfaceVariant; Layout.alignment: Qt.AlignVCenter }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: sheetRow.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.text.bodyLarge.font
                    color: Theme.colors.onSurface
                    horizontalAlignment: Text.AlignLeft
                }
                Text {
                    Layout.fillWidth: true
                    visible: sheetRow.subtitle.length > 0
                    text: sheetRow.subtitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.text.bodyMedium.font
                    color: Theme.colors.onSurfaceVariant
                    horizontalAlignment: Text.AlignLeft
                }
            }
            Row { id: trailingSlot; Layout.alignment: Qt.AlignVCenter }
        }
    }
}
