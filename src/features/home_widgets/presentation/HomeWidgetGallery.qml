import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// The page of the twelve home-widget kinds: one live preview per kind with
// the user's own calendar and prayer data, each opening its configuration
// page. The desktop hosts no widgets, so the list of installed ones stays
// hidden and the page says where widgets are available.
Rectangle {
    id: screen
    objectName: "homeWidgetGallery"

    property var routeInfo: ({})
    property var routeArguments: ({})
    signal openRoute(string path, var extra)

    property alias galleryModel: gallery
    readonly property var labels: gallery.labels
    function label(key) { return labels[key] !== undefined ? labels[key] : key }

    color: Theme.scaffoldBackground

    HomeWidgetGalleryModel { id: gallery }

    AppNavigationBar {
        id: appBar
        anchors.left: parent.left
        anchors.right: parent.right
        title: screen.label("title")
        parents: [{ label: Localization.texts.text("settingsTitle"), path: "/settings" }]
    }

    Flickable {
        id: scroller
        objectName: "galleryScroller"
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: content.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        // Where a picture of the page holds the list ("", "middle", "end"):
        // kept while the previews grow with the loaded data.
        property string pinned: ""
        function applyPin() {
            const end = Math.max(0, contentHeight - height)
            if (pinned === "end") contentY = end
            else if (pinned === "middle") contentY = end / 2
        }
        onContentHeightChanged: applyPin()
        onHeightChanged: applyPin()

        ColumnLayout {
            id: content
            objectName: "galleryContent"
            width: Math.min(880, scroller.width - 40)
            x: (scroller.width - width) / 2
            y: 20
            spacing: 8

            Text {
                Layout.fillWidth: true
                text: screen.label("intro")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.text.titleLarge.font
                color: Theme.colors.onSurface
            }
            Text {
                Layout.fillWidth: true
                text: screen.label("hint")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.text.settingsHint.font
                lineHeightMode: Text.FixedHeight
                lineHeight: Theme.text.settingsHint.lineHeight
                color: Theme.text.settingsHint.color
            }
            Text {
                objectName: "galleryAndroidNote"
                Layout.fillWidth: true
                text: screen.label("android")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.text.bodyMedium.font
                color: Theme.colors.onSurface
            }

            Text {
                objectName: "galleryInstalledHeading"
                visible: gallery.installed.length > 0
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: screen.label("installed")
                textFormat: Text.PlainText
                font: Theme.text.titleMedium.font
                color: Theme.colors.onSurface
            }
            Repeater {
                objectName: "galleryInstalled"
                model: gallery.installed
                delegate: ItemDelegate {
                    required property var modelData
                    Layout.fillWidth: true
                    onClicked: gallery.configureInstalled(modelData.id)
                    contentItem: RowLayout {
                        spacing: 12
                        AppIcon { name: "widgets"; color: Theme.colors.onSurfaceVariant }
                        Text {
                            Layout.fillWidth: true
                            text: modelData.title
                            textFormat: Text.PlainText
                            font: Theme.text.bodyLarge.font
                            color: Theme.colors.onSurface
                            elide: Text.ElideRight
                        }
                        AppIcon { name: "tune"; color: Theme.colors.onSurfaceVariant }
                    }
                }
            }

            Flow {
                id: previews
                objectName: "galleryPreviews"
                Layout.fillWidth: true
                Layout.topMargin: 12
                readonly property int columns: gallery.columnsFor(width)
                readonly property real entryWidth: gallery.entryWidthFor(width)
                spacing: 16

                Repeater {
                    model: gallery.previews
                    delegate: ColumnLayout {
                        id: entry
                        required property var modelData
                        required property int index
                        objectName: "galleryEntry_" + modelData.kind
                        width: previews.entryWidth
                        spacing: 4
                        // 20 between rows: the flow's 16 plus 4.
                        Layout.bottomMargin: 4

                        Item {
                            Layout.fillWidth: true
                            implicitHeight: preview.implicitHeight
                            HomeWidgetPreview {
                                id: preview
                                width: parent.width
                                preview: entry.modelData
                            }
                            MouseArea {
                                objectName: "galleryPreviewTap_" + entry.modelData.kind
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                Accessible.role: Accessible.Button
                                Accessible.name: entry.modelData.kindTitle
                                Accessible.onPressAction: gallery.configure(entry.modelData.kind)
                                onClicked: gallery.configure(entry.modelData.kind)
                            }
                        }
                        Button {
                            id: configureButton
                            objectName: "galleryConfigure_" + entry.modelData.kind
                            Layout.alignment: Qt.AlignHCenter
                            Layout.maximumWidth: entry.width
                            flat: true
                            text: entry.modelData.kindTitle + " · " + screen.label("configure")
                            onClicked: gallery.configure(entry.modelData.kind)
                            background: Item { implicitHeight: 40 }
                            contentItem: RowLayout {
                                spacing: 6
                                AppIcon { name: "add_circle"; size: 18; color: Theme.colors.primary }
                                Text {
                                    Layout.fillWidth: true
                                    text: configureButton.text
                                    textFormat: Text.PlainText
                                    font: Theme.text.labelLarge.font
                                    color: Theme.colors.primary
                                    elide: Text.ElideRight
                                }
                            }
                        }
                        Item { implicitHeight: 4 }
                    }
                }
            }

            Text {
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: screen.label("background")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.text.settingsHint.font
                lineHeightMode: Text.FixedHeight
                lineHeight: Theme.text.settingsHint.lineHeight
                color: Theme.text.settingsHint.color
            }
        }
    }

    // For pictures of the page: the middle and the end of the list.
    QtObject {
        objectName: "galleryScrollMiddle"
        function open() { scroller.pinned = "middle"; scroller.applyPin() }
    }
    QtObject {
        objectName: "galleryScrollEnd"
        function open() { scroller.pinned = "end"; scroller.applyPin() }
    }
}
