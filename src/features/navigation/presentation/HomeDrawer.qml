import QtQuick
import QtQuick.Controls
import Orvanta

// The side drawer of the home screen: the logo, name and version with the
// day/night switch, and the entries that lead to the other areas. It opens
// from the start edge of the reading direction.
Drawer {
    id: drawer
    objectName: "homeDrawer"

    // Shows a short message (the home screen's snack bar).
    signal message(string text)
    // The occasions screen and the contact form (the home screen opens them
    // once the drawer has started closing).
    signal occasionsRequested()
    signal contactRequested()

    readonly property bool rtl: Localization.rightToLeft
    // From the moment it starts closing until it opens again: a second tap
    // on an entry while the drawer slides away does nothing (a double click
    // opened the page twice).
    property bool leaving: false
    onAboutToShow: leaving = false
    onAboutToHide: leaving = true
    edge: rtl ? Qt.RightEdge : Qt.LeftEdge
    width: Math.min(304, (parent ? parent.width : 304) * 0.85)
    height: parent ? parent.height : 0

    function go(path) {
        drawer.close()
        AppShell.router.push(path)
    }
    function openOccasions() {
        drawer.close()
        drawer.occasionsRequested()
    }
    function openContact() {
        drawer.close()
        drawer.contactRequested()
    }
    function otherApps() {
        drawer.close()
        if (!AppShell.openDeveloperPage()) drawer.message(AppShell.texts.browserFailed)
    }
    function store() {
        drawer.close()
        if (!AppShell.openStore()) drawer.message(AppShell.texts.browserFailed)
    }

    readonly property var entries: [
        { key: "settings", icon: "settings", label: AppShell.texts.drawerSettings, run: () => go("/settings") },
        { key: "city", icon: "location_on", label: AppShell.texts.drawerCity, run: () => go("/city") },
        { key: "qibla", icon: "explore", label: AppShell.texts.drawerQibla, run: () => go("/qibla") },
        { key: "occasions", icon: "event_note", label: AppShell.texts.drawerOccasions, run: () => openOccasions() },
        { key: "backup", icon: "settings_backup_restore", label: AppShell.texts.drawerBackup, run: () => go("/backup") },
        { key: "divider" },
        { key: "inbox", icon: "inbox", label: AppShell.texts.drawerInbox, run: () => go("/inbox") },
        { key: "update", icon: "system_update", label: AppShell.texts.drawerUpdate, run: () => store(),
          hidden: !AppShell.updateAvailable },
        { key: "otherApps", icon: "apps", label: AppShell.texts.drawerOtherApps, run: () => otherApps() },
        { key: "contact", icon: "headset_mic", label: AppShell.texts.drawerContact, run: () => openContact() },
        { key: "iranMap", icon: "map", label: AppShell.texts.drawerIranMap, run: () => go("/iran-map") }
    ]

    // The scrim over the page behind the open drawer.
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.4) }

    background: Item {
        LayoutMirroring.enabled: drawer.rtl
        LayoutMirroring.childrenInherit: true
        clip: true
        // The drawer takes every press, release and wheel turn over its
        // area, also while it slides away: pointer handlers of the page below
        // would otherwise see them too (a tap on an entry also tapped the
        // card under it).
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onWheel: function (wheel) { wheel.accepted = true }
        }
        // Rounded on the side away from the edge it opens from; the start
        // side runs past the edge, so its corners stay square.
        Rectangle {
            anchors.fill: parent
            anchors.leftMargin: -radius
            radius: 28
            // Opaque: the page behind must not show through the entries.
            color: Theme.colors.surface
        }
    }

    contentItem: Item {
        LayoutMirroring.enabled: drawer.rtl
        LayoutMirroring.childrenInherit: true
        clip: true

        Item {
            id: header
            objectName: "drawerHeader"
            anchors.left: parent.left
            anchors.right: parent.right
            height: headerRow.implicitHeight + 12 + 16

            Canvas {
                id: headerFill
                anchors.fill: parent
                // From the top-start to the bottom-end corner.
                readonly property color from: Qt.rgba(Theme.colors.primary.r, Theme.colors.primary.g,
                                                      Theme.colors.primary.b, 0.92)
                readonly property color to: {
                    const a = Theme.colors.primary
                    const b = Theme.colors.tertiary
                    return Qt.rgba(a.r + (b.r - a.r) * 0.4, a.g + (b.g - a.g) * 0.4, a.b + (b.b - a.b) * 0.4, 0.74)
                }
                onFromChanged: requestPaint()
                onToChanged: requestPaint()
                onWidthChanged: requestPaint()
                onHeightChanged: requestPaint()
                Connections {
                    target: drawer
                    function onRtlChanged() { headerFill.requestPaint() }
                }
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    const gradient = drawer.rtl ? ctx.createLinearGradient(width, 0, 0, height)
                                                : ctx.createLinearGradient(0, 0, width, height)
                    gradient.addColorStop(0, from)
                    gradient.addColorStop(1, to)
                    ctx.fillStyle = gradient
                    // The drawer's rounded top corner on the side away from
                    // its edge.
                    const r = 28
                    ctx.beginPath()
                    if (drawer.rtl) {
                        ctx.moveTo(width, 0)
                        ctx.lineTo(r, 0)
                        ctx.arcTo(0, 0, 0, r, r)
                        ctx.lineTo(0, height)
                        ctx.lineTo(width, height)
                    } else {
                        ctx.moveTo(0, 0)
                        ctx.lineTo(width - r, 0)
                        ctx.arcTo(width, 0, width, r, r)
                        ctx.lineTo(width, height)
                        ctx.lineTo(0, height)
                    }
                    ctx.closePath()
                    ctx.fill()
                }
            }

            Item {
                id: headerRow
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.leftMargin: 8
                anchors.rightMargin: 16
                anchors.topMargin: 12
                implicitHeight: Math.max(logo.height, names.implicitHeight, themeSwitch.height)

                Rectangle {
                    id: logo
                    objectName: "drawerLogo"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: 56
                    height: 56
                    radius: 14
                    color: "transparent"
                    clip: true
                    Image {
                        anchors.fill: parent
                        source: "qrc:/assets/branding/logo.png"
                        fillMode: Image.PreserveAspectCrop
                        sourceSize: Qt.size(112, 112)
                        smooth: true
                    }
                }

                Column {
                    id: names
                    anchors.left: logo.right
                    anchors.leftMargin: 12
                    anchors.right: themeSwitch.left
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        objectName: "drawerProductName"
                        width: parent.width
                        text: AppShell.texts.productName
                        font.family: Theme.text.headlineSmall.font.family
                        font.pixelSize: Theme.text.headlineSmall.font.pixelSize
                        font.weight: Font.Bold
                        color: Theme.colors.onPrimary
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        horizontalAlignment: Text.AlignLeft
                        textFormat: Text.PlainText
                    }
                    Text {
                        objectName: "drawerVersion"
                        width: parent.width
                        text: AppShell.texts.versionLabel + " " + AppShell.versionText
                        font: Theme.text.bodySmall.font
                        color: Qt.rgba(Theme.colors.onPrimary.r, Theme.colors.onPrimary.g, Theme.colors.onPrimary.b, 0.85)
                        elide: Text.ElideRight
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        horizontalAlignment: Text.AlignLeft
                        textFormat: Text.PlainText
                    }
                }

                Rectangle {
                    id: themeSwitch
                    objectName: "themeSwitch"
                    readonly property string iconName: Theme.dark ? "light_mode" : "dark_mode"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 48
                    height: 48
                    radius: 24
                    color: switchTap.pressed ? Qt.rgba(Theme.colors.onPrimary.r, Theme.colors.onPrimary.g,
                                                       Theme.colors.onPrimary.b, 0.16) : "transparent"
                    Accessible.role: Accessible.Button
                    Accessible.name: AppShell.texts.themeSwitch
                    Accessible.onPressAction: AppShell.toggleTheme()
                    ShellIcon {
                        anchors.centerIn: parent
                        name: themeSwitch.iconName
                        color: Theme.colors.onPrimary
                    }
                    HoverHandler { id: switchHover }
                    // An exclusive grab, so the tap ends here (see the background).
                    TapHandler {
                        id: switchTap
                        gesturePolicy: TapHandler.ReleaseWithinBounds
                        onTapped: AppShell.toggleTheme()
                    }
                    ToolTip.visible: switchHover.hovered
                    ToolTip.text: AppShell.texts.themeSwitch
                    ToolTip.delay: 500
                }
            }
        }

        ListView {
            id: list
            objectName: "drawerEntries"
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            topMargin: 8
            bottomMargin: 8
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: drawer.entries.filter(entry => !entry.hidden)
            delegate: Item {
                id: row
                required property var modelData
                width: list.width
                height: modelData.key === "divider" ? 24 : Math.max(48, label.implicitHeight + 16)
                objectName: "drawerEntry_" + modelData.key

                Rectangle {
                    visible: row.modelData.key === "divider"
                    anchors.centerIn: parent
                    width: parent.width
                    height: 1
                    color: Theme.dividerColor
                }
                Rectangle {
                    visible: row.modelData.key !== "divider"
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    radius: 24
                    color: rowTap.pressed ? Qt.rgba(Theme.colors.onSurface.r, Theme.colors.onSurface.g,
                                                    Theme.colors.onSurface.b, 0.12)
                                          : rowHover.hovered ? Qt.rgba(Theme.colors.onSurface.r, Theme.colors.onSurface.g,
                                                                       Theme.colors.onSurface.b, 0.06) : "transparent"
                    Accessible.role: Accessible.Button
                    Accessible.name: row.modelData.label || ""
                    Accessible.onPressAction: row.modelData.run()

                    ShellIcon {
                        id: icon
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        name: row.modelData.icon || ""
                        color: Theme.colors.onSurfaceVariant
                    }
                    Text {
                        id: label
                        anchors.left: icon.right
                        anchors.leftMargin: 16
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.label || ""
                        font: Theme.text.bodyLarge.font
                        color: Theme.colors.onSurface
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        textFormat: Text.PlainText
                    }
                    HoverHandler { id: rowHover; cursorShape: Qt.PointingHandCursor }
                    TapHandler {
                        id: rowTap
                        gesturePolicy: TapHandler.ReleaseWithinBounds
                        onTapped: if (!drawer.leaving) row.modelData.run()
                    }
                }
            }
        }
    }
}
