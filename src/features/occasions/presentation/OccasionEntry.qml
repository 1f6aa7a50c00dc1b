import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// One line of a day row or a search result: an icon in an 18 × 22 box, the
// title (an occasion's in its own look), the description, a holiday badge
// and a trailing text. A personal event sits on a wash of its colour.
//
//   OccasionEntry { entry: modelData; onTapped: … }   // entry from the models
Item {
    id: view

    // A map from MonthOccasionsTableModel or OccasionSearchModel.
    property var entry: ({})
    // Shown before the description (search results show the date here).
    property string descriptionOverride
    property bool tappable: entry.kind === "occasion" || entry.kind === "personal"

    signal tapped()

    readonly property bool onSurface: entry.onSurface === true
    readonly property string description: descriptionOverride.length > 0 ? descriptionOverride : (entry.description || "")

    implicitHeight: Math.max(22, column.implicitHeight) + (onSurface ? 8 : 4)

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: view.onSurface ? 4 : 0
        anchors.rightMargin: view.onSurface ? 8 : 0
        radius: 14
        visible: view.onSurface || tap.pressed || tap.containsMouse
        color: view.onSurface ? Qt.rgba(view.entry.color.r, view.entry.color.g, view.entry.color.b,
                                        tap.pressed ? 0.22 : 0.13)
                              : Qt.rgba(Theme.colors.onSurface.r, Theme.colors.onSurface.g, Theme.colors.onSurface.b,
                                        tap.pressed ? 0.10 : 0.05)
    }

    RowLayout {
        id: line
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: view.onSurface ? 10 : 2
        anchors.rightMargin: view.onSurface ? 14 : 2
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Item {
            Layout.preferredWidth: 18
            Layout.preferredHeight: 22
            Layout.alignment: Qt.AlignTop
            AppIcon {
                anchors.centerIn: parent
                name: view.entry.icon || ""
                size: view.entry.iconSize || 14
                color: view.entry.color || Theme.colors.primary
            }
        }

        ColumnLayout {
            id: column
            Layout.fillWidth: true
            spacing: 2

            OccasionTitleView {
                objectName: "entryTitleStyled"
                visible: view.entry.look !== undefined && view.entry.look.styled === true
                Layout.fillWidth: true
                text: view.entry.title || ""
                hasFill: visible && view.entry.look.hasFill
                fill: visible ? view.entry.look.fill : "transparent"
                textColor: visible ? view.entry.look.textColor : Theme.colors.onSurface
                bold: visible && view.entry.look.bold
                moodIcon: visible ? view.entry.look.moodIcon : ""
                moodTooltip: visible ? view.entry.look.moodTooltip : ""
                iconColor: visible ? view.entry.look.iconColor : Theme.colors.onSurface
            }
            Text {
                objectName: "entryTitle"
                visible: !(view.entry.look !== undefined && view.entry.look.styled === true)
                Layout.fillWidth: true
                text: view.entry.title || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.text.bodyMedium.font
                color: Theme.colors.onSurface
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                objectName: "entryDescription"
                visible: text.length > 0
                Layout.fillWidth: true
                text: view.description.trim()
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.text.bodySmall.font
                color: Theme.colors.onSurfaceVariant
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                objectName: "entryBadge"
                visible: text.length > 0
                Layout.fillWidth: true
                text: view.entry.badge || ""
                textFormat: Text.PlainText
                font: Theme.text.labelSmall.font
                color: view.entry.color || Theme.colors.primary
                horizontalAlignment: Text.AlignLeft
            }
        }

        Text {
            objectName: "entryTrailing"
            visible: text.length > 0
            Layout.leftMargin: 4
            Layout.alignment: Qt.AlignTop
            text: view.entry.trailing || ""
            textFormat: Text.PlainText
            font: Theme.text.labelMedium.font
            color: Theme.colors.onSurfaceVariant
        }
    }

    // A mouse area rather than a tap handler: it keeps the tap from the day
    // row underneath, which would also select the day.
    MouseArea {
        id: tap
        anchors.fill: parent
        enabled: view.tappable
        hoverEnabled: true
        cursorShape: view.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: view.tapped()
    }
}
