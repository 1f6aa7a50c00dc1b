import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// "/prayer-settings/reliability": the playback checks of the platform's
// status map, each with its settings guide, a test alert and the report of
// recent playbacks. This build's status map is empty: the card, its hint,
// the notice and the calls note. Opened right after a city was chosen
// (routeArguments.fromSetup), it opens the notifications guide in setup mode
// once the status says that permission is missing.
Rectangle {
    id: screen
    objectName: "prayerReliabilityScreen"

    property var routeInfo: ({})
    property var routeArguments: ({})
    signal openRoute(string path, var extra)

    readonly property real pagePadding: width >= 1024 ? 32 : width >= 600 ? 24 : 16
    readonly property alias reliability: reliability
    readonly property alias guideSheet: guide
    property bool busy: guide.visible
    function text(key) { return Localization.texts.text(key) }

    // Opens the guide of a check (rows ignore taps while one is open).
    function openGuide(name, setup) {
        if (busy) return
        guide.show(name, reliability.status, setup === true)
    }

    readonly property bool fromSetup: routeArguments.fromSetup === true
    property bool setupStarted: false
    // The arguments arrive after the page is made: start once they say so,
    // after the first frame.
    onFromSetupChanged: if (fromSetup && !setupStarted) {
        setupStarted = true
        Qt.callLater(reliability.startSetup)
    }

    color: Theme.scaffoldBackground

    ReliabilityModel {
        id: reliability
        onMessage: (text) => snack.show(text)
        onGuideRequested: (permission, setup) => screen.openGuide(permission, setup)
    }

    AppNavigationBar {
        id: appBar
        objectName: "reliabilityAppBar"
        anchors.left: parent.left
        anchors.right: parent.right
        title: screen.text("reliabilityTitle")
        parents: [
            { label: screen.text("settingsTitle"), path: "/settings" },
            { label: screen.text("settingsPrayerTitle"), path: "/prayer-settings" },
        ]
    }

    Flickable {
        id: scroller
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: content.implicitHeight + 2 * screen.pagePadding
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: content
            width: Math.min(840, scroller.width - 2 * screen.pagePadding)
            x: (scroller.width - width) / 2
            y: screen.pagePadding
            spacing: 16

            SectionCard {
                objectName: "reliabilityCard"
                Layout.fillWidth: true
                title: screen.text("reliabilityCardTitle")
                icon: "verified"
                compactHeader: true

                ColumnLayout {
                    width: parent ? parent.width : 0
                    spacing: 8
                    Text {
                        objectName: "reliabilityCount"
                        visible: reliability.total > 0
                        Layout.fillWidth: true
                        text: reliability.countText
                        textFormat: Text.PlainText
                        font: Theme.text.titleSmall.font
                        color: Theme.colors.onSurface
                    }
                    ProgressBar {
                        visible: reliability.total > 0
                        Layout.fillWidth: true
                        from: 0
                        to: Math.max(1, reliability.total)
                        value: reliability.done
                    }
                    Text {
                        objectName: "reliabilityHint"
                        Layout.fillWidth: true
                        text: reliability.hint
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.text.settingsHint.font
                        color: Theme.text.settingsHint.color
                    }
                }
            }

            ProgressBar {
                visible: reliability.loading
                indeterminate: true
                Layout.fillWidth: true
            }
            Text {
                objectName: "reliabilityEmptyNotice"
                visible: !reliability.loading && !reliability.hasStatus
                Layout.fillWidth: true
                text: screen.text("reliabilityEmptyNotice")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.text.bodyMedium.font
                color: Theme.colors.onSurfaceVariant
            }

            Repeater {
                model: reliability.hasStatus ? [false, true] : []
                delegate: ColumnLayout {
                    id: group
                    required property bool modelData
                    readonly property var rows: reliability.checks.filter(c => c.ready === group.modelData)
                    visible: rows.length > 0
                    Layout.fillWidth: true
                    spacing: 8
                    Text {
                        text: screen.text(group.modelData ? "reliabilityDoneGroup" : "reliabilityOpenGroup")
                        textFormat: Text.PlainText
                        font: Theme.text.titleSmall.font
                        color: Theme.colors.onSurfaceVariant
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: rowColumn.implicitHeight
                        radius: 16
                        color: Theme.colors.surfaceContainerLow
                        border.width: 1
                        border.color: Theme.colors.outlineVariant
                        clip: true
                        Column {
                            id: rowColumn
                            width: parent.width
                            Repeater {
                                model: group.rows
                                delegate: Rectangle {
                                    id: row
                                    required property var modelData
                                    required property int index
                                    objectName: "reliabilityRow_" + modelData.name
                                    width: rowColumn.width
                                    height: 64
                                    color: modelData.highlighted ? Theme.colors.secondaryContainer : "transparent"
                                    RowLayout {
                                        anchors.fill: parent
                                        anchors.leftMargin: 16
                                        anchors.rightMargin: 12
                                        spacing: 12
                                        Rectangle {
                                            width: 36
                                            height: 36
                                            radius: 18
                                            color: row.modelData.ready ? Theme.colors.primaryContainer
                                                                       : Theme.colors.tertiaryContainer
                                            AppIcon {
                                                anchors.centerIn: parent
                                                name: row.modelData.ready ? "check" : row.modelData.icon
                                                size: 20
                                                color: row.modelData.ready ? Theme.colors.onPrimaryContainer
                                                                           : Theme.colors.onTertiaryContainer
                                            }
                                        }
                                        ColumnLayout {
                                            Layout.fillWidth: true
                                            spacing: 2
                                            Text {
                                                Layout.fillWidth: true
                                                text: row.modelData.label
                                                textFormat: Text.PlainText
                                                elide: Text.ElideRight
                                                font: Theme.text.bodyLarge.font
                                                color: Theme.colors.onSurface
                                            }
                                            Text {
                                                Layout.fillWidth: true
                                                visible: text.length > 0
                                                text: row.modelData.subtitle
                                                textFormat: Text.PlainText
                                                font: Theme.text.bodySmall.font
                                                color: Theme.colors.onSurfaceVariant
                                            }
                                        }
                                        ShellIcon { name: "chevron_right"; rtlName: "chevron_left" }
                                    }
                                    Rectangle {
                                        visible: row.index > 0
                                        width: parent.width
                                        height: 1
                                        color: Theme.colors.outlineVariant
                                    }
                                    TapHandler {
                                        enabled: !screen.busy
                                        onTapped: screen.openGuide(row.modelData.name)
                                    }
                                }
                            }
                        }
                    }
                }
            }

            FilledButton {
                objectName: "reliabilityTestButton"
                visible: reliability.hasStatus
                iconName: "notifications_active"
                text: screen.text("reliabilityTestButton")
                onClicked: reliability.testAlert()
            }

            Text {
                objectName: "reliabilityCallsNote"
                Layout.fillWidth: true
                text: screen.text("reliabilityCallsNote")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.text.bodySmall.font
                color: Theme.colors.onSurfaceVariant
            }

            // Recent playbacks, when the platform reports them.
            SectionCard {
                objectName: "reliabilityReport"
                visible: reliability.showReport
                Layout.fillWidth: true
                title: screen.text("reliabilityReportTitle")
                icon: "history"
                compactHeader: true
                trailing: Component {
                    IconButton {
                        objectName: "reliabilityReportRefresh"
                        iconName: "refresh"
                        label: screen.text("reliabilityReportRefresh")
                        onClicked: reliability.recheck()
                    }
                }

                ColumnLayout {
                    width: parent ? parent.width : 0
                    spacing: 0
                    ReliabilityReportRow {
                        objectName: "reliabilityReportNext"
                        Layout.fillWidth: true
                        icon: "alarm"
                        title: screen.text("reliabilityReportNext")
                        time: reliability.reportNext
                    }
                    Text {
                        objectName: "reliabilityReportEmpty"
                        visible: reliability.reportRows.length === 0
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        text: screen.text("reliabilityReportEmpty")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.text.bodyMedium.font
                        color: Theme.colors.onSurfaceVariant
                    }
                    Repeater {
                        model: reliability.reportRows
                        delegate: ReliabilityReportRow {
                            required property var modelData
                            required property int index
                            objectName: "reliabilityReportRow_" + index
                            Layout.fillWidth: true
                            icon: modelData.played ? "volume_up" : "volume_off"
                            // Outside text: the player's own titles.
                            title: modelData.title
                            subtitle: modelData.reason
                            time: modelData.time
                        }
                    }
                }
            }
        }
    }

    PermissionGuide {
        id: guide
        onClosed: reliability.recheck()
    }

    ShellSnackBar { id: snack }
}
