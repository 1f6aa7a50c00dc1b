import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// The settings of one home widget with a live preview. The desktop hosts no
// widgets: every edit changes only this page, the add/save button stays
// disabled and a note says where widgets are available.
Rectangle {
    id: screen
    objectName: "homeWidgetConfigurationScreen"

    property var routeInfo: ({})
    property var routeArguments: ({})
    signal openRoute(string path, var extra)

    property alias configModel: vm
    readonly property var labels: vm.labels
    readonly property var config: vm.config
    readonly property string kind: vm.kindKey
    readonly property real pagePadding: width >= 1024 ? 32 : width >= 600 ? 24 : 16
    function label(key) { return labels[key] !== undefined ? labels[key] : key }

    color: Theme.scaffoldBackground

    HomeWidgetConfigurationModel {
        id: vm
        kind: screen.routeArguments.kind !== undefined ? screen.routeArguments.kind : "weather"
        widgetId: screen.routeArguments.id !== undefined ? screen.routeArguments.id : 0
    }

    component Hint: Text {
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.text.settingsHint.font
        lineHeightMode: Text.FixedHeight
        lineHeight: Theme.text.settingsHint.lineHeight
        color: Theme.text.settingsHint.color
    }

    component BodyText: Text {
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.text.bodyLarge.font
        color: Theme.colors.onSurface
    }

    AppNavigationBar {
        id: appBar
        objectName: "widgetConfigAppBar"
        visible: !vm.plainTitleBar
        anchors.left: parent.left
        anchors.right: parent.right
        title: vm.texts.title
        parents: [{ label: vm.texts.settings, path: "/settings" }, { label: screen.label("title"), path: "/widgets" }]
    }

    Rectangle {
        id: plainBar
        objectName: "widgetConfigPlainBar"
        visible: vm.plainTitleBar
        anchors.left: parent.left
        anchors.right: parent.right
        height: visible ? 56 : 0
        color: Theme.appBarBackground
        Text {
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 16
            text: vm.texts.title
            textFormat: Text.PlainText
            font: Theme.text.titleLarge.font
            color: Theme.appBarForeground
        }
    }

    BusyIndicator {
        objectName: "widgetConfigLoading"
        anchors.centerIn: scroller
        visible: vm.loading
        running: visible
    }

    Flickable {
        id: scroller
        objectName: "widgetConfigScroller"
        visible: !vm.loading
        anchors.top: vm.plainTitleBar ? plainBar.bottom : appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomBar.top
        contentWidth: width
        contentHeight: content.implicitHeight + 2 * screen.pagePadding
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        // A picture of the page's end stays there while the page fills in.
        property bool pinnedToEnd: false
        function applyPin() {
            if (pinnedToEnd) contentY = Math.max(0, contentHeight - height)
        }
        onContentHeightChanged: applyPin()
        onHeightChanged: applyPin()

        ColumnLayout {
            id: content
            width: Math.min(620, scroller.width - 2 * screen.pagePadding)
            x: (scroller.width - width) / 2
            y: screen.pagePadding
            spacing: 16

            Text {
                objectName: "widgetConfigLoadFailed"
                visible: vm.failed
                Layout.fillWidth: true
                text: vm.texts.loadFailed
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.text.bodyMedium.font
                color: Theme.colors.error
            }

            HomeWidgetPreview {
                objectName: "widgetConfigPreview"
                Layout.fillWidth: true
                Layout.topMargin: 8
                Layout.bottomMargin: 8
                preview: vm.preview
            }

            SectionCard {
                objectName: "widgetConfigCitySection"
                visible: vm.airQuality
                Layout.fillWidth: true
                title: vm.texts.chooseCity
                icon: "location_city"
                tintedHeader: true
                compactHeader: true

                ColumnLayout {
                    width: parent ? parent.width : 0
                    spacing: 8
                    Button {
                        id: cityButton
                        objectName: "widgetConfigCityButton"
                        Layout.fillWidth: true
                        enabled: vm.cityButtonEnabled
                        onClicked: picker.open()
                        background: Rectangle {
                            implicitHeight: 48
                            radius: 12
                            color: "transparent"
                            border.width: 1
                            border.color: Theme.colors.outline
                            opacity: cityButton.enabled ? 1 : 0.5
                        }
                        contentItem: RowLayout {
                            spacing: 8
                            Text {
                                objectName: "widgetConfigCityText"
                                Layout.fillWidth: true
                                text: vm.cityButtonText
                                textFormat: Text.PlainText
                                font: Theme.text.bodyLarge.font
                                color: cityButton.enabled ? Theme.colors.onSurface : Theme.colors.onSurfaceVariant
                                elide: Text.ElideRight
                            }
                            AppIcon { name: "expand_more"; color: Theme.colors.onSurfaceVariant }
                        }
                    }
                    RowLayout {
                        visible: vm.hasMapCity
                        Layout.fillWidth: true
                        BodyText { Layout.fillWidth: true; text: screen.label("airFollowMap") }
                        ThemedSwitch {
                            objectName: "widgetConfigFollowMap"
                            checked: screen.config.useMapCity === true
                            onToggled: vm.setFollowMap(checked)
                        }
                    }
                    ProgressBar {
                        objectName: "widgetConfigCitiesLoading"
                        visible: vm.citiesLoading
                        Layout.fillWidth: true
                        indeterminate: true
                    }
                    TextButton {
                        objectName: "widgetConfigCitiesRetry"
                        visible: vm.citiesRetryText.length > 0
                        text: vm.citiesRetryText
                        onClicked: vm.retryCities()
                    }
                }
            }

            SectionCard {
                objectName: "widgetConfigAppearance"
                Layout.fillWidth: true
                title: screen.label("appearance")
                icon: "palette"
                tintedHeader: true
                compactHeader: true

                ColumnLayout {
                    width: parent ? parent.width : 0
                    spacing: 8
                    BodyText { Layout.fillWidth: true; text: screen.label("palette") }
                    Flow {
                        objectName: "widgetConfigPalettes"
                        Layout.fillWidth: true
                        spacing: 8
                        Repeater {
                            model: vm.paletteChoices
                            delegate: Rectangle {
                                id: chip
                                required property var modelData
                                readonly property bool selected: screen.config.palette === modelData.key
                                objectName: "paletteChip_" + modelData.key
                                implicitWidth: chipRow.implicitWidth + 24
                                implicitHeight: 32
                                radius: 8
                                color: selected ? Theme.colors.secondaryContainer : "transparent"
                                border.width: selected ? 0 : 1
                                border.color: Theme.chipBorderColor
                                Accessible.role: Accessible.RadioButton
                                Accessible.name: modelData.label
                                Accessible.checked: selected
                                Row {
                                    id: chipRow
                                    anchors.centerIn: parent
                                    spacing: 8
                                    Rectangle {
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: 14
                                        height: 14
                                        radius: 7
                                        color: chip.modelData.color
                                        border.width: 1
                                        border.color: Theme.colors.outlineVariant
                                    }
                                    Text {
                                        text: chip.modelData.label
                                        textFormat: Text.PlainText
                                        font: Theme.text.labelLarge.font
                                        color: chip.selected ? Theme.colors.onSecondaryContainer : Theme.colors.onSurfaceVariant
                                    }
                                }
                                MouseArea {
                                    anchors.fill: parent
                                    cursorShape: Qt.PointingHandCursor
                                    onClicked: vm.change("palette", chip.modelData.key)
                                }
                            }
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        BodyText { Layout.fillWidth: true; text: screen.label("font") }
                        BodyText { objectName: "widgetConfigFontPercent"; text: vm.fontPercent }
                    }
                    ThemedSlider {
                        objectName: "widgetConfigFontScale"
                        Layout.fillWidth: true
                        from: 0.85
                        to: 1.6
                        stepSize: 0.05
                        value: screen.config.fontScale
                        valueText: vm.fontPercent
                        onMoved: vm.change("fontScale", value)
                    }
                    ReadingScaleSlider {
                        objectName: "widgetConfigDayNumberScale"
                        visible: screen.kind === "calendar"
                        Layout.fillWidth: true
                        label: vm.texts.dayNumberSize
                        value: screen.config.dayNumberScale
                        onMoved: (value) => vm.change("dayNumberScale", value)
                    }
                    ReadingScaleSlider {
                        objectName: "widgetConfigPrayerTimeScale"
                        visible: screen.kind === "prayers"
                        Layout.fillWidth: true
                        label: vm.texts.prayerTimeSize
                        value: screen.config.prayerTimeScale
                        onMoved: (value) => vm.change("prayerTimeScale", value)
                    }
                    BodyText { Layout.fillWidth: true; text: screen.label("opacity") }
                    Hint { Layout.fillWidth: true; text: screen.label("opacityHint") }
                    ThemedSlider {
                        objectName: "widgetConfigOpacity"
                        Layout.fillWidth: true
                        from: 0
                        to: 1
                        stepSize: 0.05
                        value: screen.config.opacity
                        valueText: vm.opacityPercent
                        onMoved: vm.change("opacity", value)
                    }
                }
            }

            SectionCard {
                objectName: "widgetConfigRefreshSection"
                visible: vm.offersRefresh
                Layout.fillWidth: true
                title: screen.label("refreshEvery")
                subtitle: screen.label("refreshEveryHint")
                icon: "refresh"
                tintedHeader: true
                compactHeader: true

                ThemedComboBox {
                    objectName: "widgetConfigRefresh"
                    width: parent ? parent.width : 0
                    model: vm.refreshChoices
                    textRole: "label"
                    currentIndex: vm.refreshIndex
                    onActivated: (index) => vm.change("refreshMinutes", vm.refreshChoices[index].value)
                }
            }

            SectionCard {
                objectName: "widgetConfigContentSection"
                visible: vm.contentSwitches.length > 0
                Layout.fillWidth: true
                title: screen.label("visibleContent")
                icon: "visibility"
                tintedHeader: true
                compactHeader: true

                ColumnLayout {
                    width: parent ? parent.width : 0
                    spacing: 4
                    Repeater {
                        model: vm.contentSwitches
                        delegate: RowLayout {
                            required property var modelData
                            Layout.fillWidth: true
                            spacing: 8
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 0
                                BodyText { Layout.fillWidth: true; text: modelData.title }
                                Hint { Layout.fillWidth: true; visible: modelData.hint.length > 0; text: modelData.hint }
                            }
                            ThemedSwitch {
                                objectName: "widgetConfigSwitch_" + modelData.key
                                checked: modelData.checked
                                onToggled: vm.change(modelData.key, checked)
                            }
                        }
                    }
                }
            }

            Hint {
                objectName: "widgetConfigAndroidNote"
                Layout.fillWidth: true
                text: screen.label("android")
            }
        }
    }

    Rectangle {
        id: bottomBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 72
        color: Theme.scaffoldBackground
        FilledButton {
            id: addButton
            objectName: "widgetConfigAddButton"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 400)
            // Placing widgets is not offered on the desktop.
            enabled: false
            iconName: vm.widgetId > 0 ? "check" : "add"
            text: vm.widgetId > 0 ? screen.label("save") : screen.label("add")
        }
    }

    AirCityPickerSheet {
        id: picker
        stations: vm
        onPicked: (name, state) => vm.chooseCity(name, state)
    }

    // For pictures of the page: the end of the list.
    QtObject {
        objectName: "widgetConfigScrollEnd"
        function open() { scroller.pinnedToEnd = true; scroller.applyPin() }
    }
}
