import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// "/prayer-settings/adhan?time=…": the reciter of one prayer time. Each card
// test-plays its recording, downloads a server reciter on demand, deletes a
// downloaded one, and a tap chooses it (downloading first when needed).
Rectangle {
    id: screen
    objectName: "muezzinPickerScreen"

    property var routeInfo: ({})
    property var routeArguments: ({})
    signal openRoute(string path, var extra)

    readonly property real pagePadding: width >= 1024 ? 32 : width >= 600 ? 24 : 16
    readonly property alias picker: picker
    function text(key) { return Localization.texts.text(key) }

    color: Theme.scaffoldBackground

    MuezzinPickerModel {
        id: picker
        time: screen.routeArguments.time || "fajr"
        onMessage: (text) => snack.show(text)
    }
    Component.onDestruction: picker.closing()

    AppNavigationBar {
        id: appBar
        objectName: "muezzinPickerAppBar"
        anchors.left: parent.left
        anchors.right: parent.right
        title: screen.text("adhanPickerTitle")
        parents: [
            { label: screen.text("settingsTitle"), path: "/settings" },
            { label: screen.text("settingsPrayerTitle"), path: "/prayer-settings" },
            { label: picker.timeName, path: "/prayer-settings/time/" + picker.time },
        ]
        bottomContent: ProgressBar {
            objectName: "muezzinPickerLoading"
            indeterminate: true
            visible: picker.loading
            implicitHeight: picker.loading ? 4 : 0
            width: appBar.width
        }
    }

    ListView {
        id: list
        objectName: "muezzinList"
        anchors.top: appBar.bottom
        anchors.bottom: parent.bottom
        width: Math.min(840, parent.width)
        anchors.horizontalCenter: parent.horizontalCenter
        clip: true
        spacing: 12
        topMargin: screen.pagePadding
        bottomMargin: screen.pagePadding
        boundsBehavior: Flickable.StopAtBounds
        model: picker

        header: Column {
            width: list.width
            visible: picker.failed
            height: picker.failed ? implicitHeight + 12 : 0
            leftPadding: screen.pagePadding
            rightPadding: screen.pagePadding
            Text {
                objectName: "muezzinCatalogNotice"
                width: parent.width - 2 * screen.pagePadding
                text: screen.text("adhanPickerCatalogFailed")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.text.bodyMedium.font
                color: Theme.colors.error
            }
            TextButton {
                objectName: "muezzinRetry"
                text: screen.text("adhanPickerRetry")
                enabled: !picker.loading
                onClicked: picker.retryCatalog()
            }
        }

        delegate: MuezzinCard {
            width: list.width - 2 * screen.pagePadding
            x: screen.pagePadding
            onChosen: picker.select(model.id)
            onPreviewToggled: picker.togglePreview(model.id)
            onDownloadAsked: picker.select(model.id)
            onDeleteAsked: {
                deleteDialog.reciter = model.id
                deleteDialog.open()
            }
        }

        footer: Text {
            objectName: "muezzinCredit"
            visible: text.length > 0
            width: list.width
            leftPadding: screen.pagePadding
            rightPadding: screen.pagePadding
            topPadding: 12
            text: picker.creditLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.text.bodySmall.font
            color: Theme.colors.onSurfaceVariant
        }
    }

    Dialog {
        id: deleteDialog
        objectName: "muezzinDeleteDialog"
        property string reciter
        modal: true
        anchors.centerIn: parent
        width: Math.min(400, screen.width - 32)
        padding: 24
        background: Rectangle { radius: 28; color: Theme.colors.surfaceContainerHigh }
        contentItem: Text {
            text: picker.deleteQuestion(deleteDialog.reciter)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.text.bodyLarge.font
            color: Theme.colors.onSurface
        }
        footer: DialogButtonBox {
            alignment: Qt.AlignRight
            background: Item {}
            padding: 16
            spacing: 8
            TextButton {
                objectName: "muezzinDeleteCancel"
                text: screen.text("adhanPickerCancel")
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
            FilledButton {
                objectName: "muezzinDeleteConfirm"
                text: screen.text("adhanPickerDelete")
                onClicked: {
                    deleteDialog.close()
                    picker.deleteRecording(deleteDialog.reciter)
                }
            }
        }
    }

    // For pictures of the page: the end of the list, where the server's
    // reciters are.
    QtObject {
        objectName: "muezzinPickerScrollEnd"
        function open() { list.positionViewAtEnd() }
    }

    ShellSnackBar { id: snack }
}
