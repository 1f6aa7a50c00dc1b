import QtQuick
import Orvanta

// The breadcrumb row under a sub-screen's title: Home, the logical parents
// and the current title as a pill. Tapping a crumb goes back to its screen
// (popping when it is on the stack, opening it otherwise). The row scrolls
// sideways when too long and follows the reading direction.
ListView {
    id: row
    objectName: "breadcrumbs"
    property string title
    property var parents: []

    implicitHeight: 48
    orientation: ListView.Horizontal
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    interactive: contentWidth > width
    spacing: 0
    header: Item { width: 12; height: 1 }
    footer: Item { width: 12; height: 1 }

    function open(path) {
        AppShell.router.openCrumb(row.parents, path)
    }

    model: {
        const items = [{ kind: "home", label: AppShell.texts.home, path: "/" }]
        for (let i = 0; i < row.parents.length; ++i) {
            items.push({ kind: "separator" })
            items.push({ kind: "crumb", label: row.parents[i].label, path: row.parents[i].path })
        }
        items.push({ kind: "separator" })
        items.push({ kind: "title", label: row.title })
        return items
    }

    delegate: Item {
        id: cell
        required property var modelData
        required property int index
        width: childrenRect.width
        height: row.height

        ShellCrumbButton {
            visible: cell.modelData.kind === "home" || cell.modelData.kind === "crumb"
            objectName: cell.modelData.kind === "home" ? "crumbHome" : "crumb_" + cell.modelData.path
            anchors.verticalCenter: parent.verticalCenter
            label: cell.modelData.label || ""
            iconName: cell.modelData.kind === "home" ? "home" : ""
            width: visible ? implicitWidth : 0
            onClicked: row.open(cell.modelData.path)
        }
        ShellIcon {
            visible: cell.modelData.kind === "separator"
            objectName: "crumbSeparator"
            anchors.verticalCenter: parent.verticalCenter
            width: visible ? 16 : 0
            name: "chevron_right"
            size: 16
            color: Theme.colors.onSurfaceVariant
        }
        Rectangle {
            id: pill
            visible: cell.modelData.kind === "title"
            objectName: "crumbTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: visible ? Math.min(220, pillText.implicitWidth + 16) : 0
            height: pillText.implicitHeight + 4
            radius: height / 2
            color: Theme.colors.secondaryContainer
            Accessible.ignored: true
            Text {
                id: pillText
                objectName: "crumbTitleText"
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                verticalAlignment: Text.AlignVCenter
                text: cell.modelData.label || ""
                font: Theme.text.labelMedium.font
                color: Theme.colors.onSecondaryContainer
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
        }
    }
}
