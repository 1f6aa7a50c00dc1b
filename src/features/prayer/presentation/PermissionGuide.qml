import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Controls
import QtQuick.Layouts
import Orvanta

// The settings guide of one check, as a bottom sheet at most 520 wide: why it
// matters, the phone's settings pages one illustrated step at a time (with a
// play-through, a step every 2 s), "Open phone settings" and, for the manual
// checks, "I checked this setting".
Popup {
    id: sheet
    objectName: "permissionGuide"

    readonly property alias guide: guide
    // `setup`: opened by the setup that follows the choice of a city.
    function show(permission, status, setup) {
        guide.status = status
        guide.permission = permission
        guide.setup = setup === true
        guide.goTo(0)
        open()
    }

    modal: true
    parent: Overlay.overlay
    width: Math.min(520, parent ? parent.width : 520)
    height: Math.min(implicitHeight, (parent ? parent.height : 800) * 0.84)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 20
    closePolicy: guide.busy ? Popup.NoAutoClose : Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onClosed: guide.stop()
    background: Rectangle { radius: 28; color: Theme.colors.surfaceContainerLow }

    PermissionGuideModel {
        id: guide
        onCloseRequested: sheet.close()
    }

    contentItem: ColumnLayout {
        spacing: 12
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Rectangle {
                width: 40
                height: 40
                radius: 20
                color: Theme.colors.tertiaryContainer
                AppIcon { anchors.centerIn: parent; name: "tune"; size: 22; color: Theme.colors.onTertiaryContainer }
            }
            Text {
                objectName: "guideTitle"
                Layout.fillWidth: true
                text: guide.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.text.titleMedium.font
                color: Theme.colors.onSurface
            }
            IconButton {
                objectName: "guideClose"
                enabled: !guide.busy
                iconName: "close"
                onClicked: sheet.close()
            }
        }
        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: upper.implicitHeight
            contentHeight: upper.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ColumnLayout {
                id: upper
                width: parent.width
                spacing: 12
                Text {
                    objectName: "guideExplanation"
                    Layout.fillWidth: true
                    text: guide.explanation
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.text.bodyMedium.font
                    color: Theme.colors.onSurface
                }
                // The step's settings page, drawn as a mock-up (left to right: the phone's names are English).
                Rectangle {
                    objectName: "guideIllustration"
                    Layout.fillWidth: true
                    implicitHeight: illustration.implicitHeight + 24
                    radius: 20
                    color: Theme.colors.surfaceContainer
                    border.width: 1
                    border.color: Theme.colors.outlineVariant
                    ColumnLayout {
                        id: illustration
                        x: 12
                        y: 12
                        width: parent.width - 24
                        spacing: 8
                        LayoutMirroring.enabled: false
                        LayoutMirroring.childrenInherit: true
                        RowLayout {
                            spacing: 6
                            AppIcon { name: "smartphone"; size: 16; color: Theme.colors.primary }
                            Text {
                                text: Localization.texts.text("reliabilityTestBody")
                                textFormat: Text.PlainText
                                font: Theme.text.labelMedium.font
                                color: Theme.colors.onSurfaceVariant
                            }
                        }
                        Text {
                            objectName: "guideScreen"
                            text: guide.step.screen || ""
                            textFormat: Text.PlainText
                            font: Theme.text.titleSmall.font
                            color: Theme.colors.onSurface
                        }
                        Rectangle {
                            Layout.fillWidth: true
                            implicitHeight: 48
                            radius: 14
                            color: Theme.colors.primaryContainer
                            border.width: 1
                            border.color: Theme.colors.primary
                            RowLayout {
                                anchors.fill: parent
                                anchors.leftMargin: 12
                                anchors.rightMargin: 12
                                Text {
                                    objectName: "guideOption"
                                    Layout.fillWidth: true
                                    text: guide.step.option || ""
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font: Theme.text.labelLarge.font
                                    color: Theme.colors.onPrimaryContainer
                                }
                                AppIcon { name: guide.step.icon || "chevron_right"; color: Theme.colors.onPrimaryContainer }
                            }
                        }
                    }
                }
                Text {
                    objectName: "guideInstruction"
                    Layout.fillWidth: true
                    text: guide.step.instruction || ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    font: Theme.text.bodyMedium.font
                    color: Theme.colors.onSurface
                }
                RowLayout {
                    objectName: "guideStepControls"
                    visible: guide.count > 1
                    Layout.alignment: Qt.AlignHCenter
                    spacing: 8
                    IconButton {
                        objectName: "guidePrevious"
                        enabled: guide.index > 0
                        contentItem: ShellIcon { name: "chevron_left"; rtlName: "chevron_right" }
                        onClicked: guide.goTo(guide.index - 1)
                    }
                    Text {
                        objectName: "guideCounter"
                        text: guide.counterText
                        textFormat: Text.PlainText
                        font: Theme.text.labelLarge.font
                        color: Theme.colors.onSurface
                    }
                    IconButton {
                        objectName: "guideNext"
                        enabled: guide.index < guide.count - 1
                        contentItem: ShellIcon { name: "chevron_right"; rtlName: "chevron_left" }
                        onClicked: guide.goTo(guide.index + 1)
                    }
                    IconButton {
                        objectName: "guidePlay"
                        enabled: !guide.busy
                        label: Localization.texts.text(guide.playing ? "guidePause" : "guidePlay")
                        iconName: guide.playing ? "pause" : "play_arrow"
                        iconColor: Theme.colors.primary
                        onClicked: guide.togglePlay()
                    }
                }
                Text {
                    Layout.fillWidth: true
                    text: Localization.texts.text("guideNote")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.text.bodySmall.font
                    color: Theme.colors.onSurfaceVariant
                }
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.colors.outlineVariant }
        Text {
            objectName: "guideUnavailable"
            visible: guide.unavailable
            Layout.fillWidth: true
            text: Localization.texts.text("guideUnavailable")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
            font: Theme.text.bodyMedium.font
            color: Theme.colors.error
        }
        FilledButton {
            objectName: "guideOpenSettings"
            Layout.fillWidth: true
            enabled: !guide.busy
            iconName: "open_in_new"
            text: Localization.texts.text("guideOpenSettings")
            onClicked: guide.openSettings()
        }
        TextButton {
            objectName: "guideConfirm"
            visible: guide.manual
            Layout.fillWidth: true
            enabled: !guide.busy
            text: Localization.texts.text("guideConfirm")
            onClicked: guide.markReviewed()
        }
    }
}
