import QtQuick
import QtQuick.Layouts
import Orvanta

// The titled card that frames a settings group, a chart or a panel.
//
//   SectionCard {
//       title: Localization.texts.text("settingsThemeTitle")
//       icon: "brightness_6"
//       tintedHeader: true; compactHeader: true
//       SomeControl { }            // the content, stretched to the card
//   }
//
// With tintedHeader the header is a band tinted by the primary colour with
// the icon on a tile; without it, a plain row. The subtitle takes
// `subtitleStyle` (a Theme.text style such as Theme.text.settingsHint) or
// body-small in on-surface-variant.
Item {
    id: card

    property string title
    property string subtitle
    property var subtitleStyle: null
    property string icon
    property Component trailing: null
    property bool tintedHeader: false
    property bool compactHeader: false
    default property alias content: body.data

    readonly property bool compact: tintedHeader && compactHeader
    readonly property real radius: Theme.cardRadius
    readonly property var resolvedSubtitleStyle: subtitleStyle ? subtitleStyle : Theme.text.bodySmall
    readonly property color resolvedSubtitleColor: subtitleStyle ? subtitleStyle.color : Theme.colors.onSurfaceVariant

    function primaryAlpha(alpha) {
        const p = Theme.colors.primary
        return Qt.rgba(p.r, p.g, p.b, alpha)
    }

    implicitWidth: 320
    implicitHeight: tintedHeader ? band.height + 12 + body.implicitHeight + 16
                                 : 16 + plainHeader.implicitHeight + 12 + body.implicitHeight + 16

    // A soft shadow in the light theme (elevation 1); none in the dark one.
    Rectangle {
        anchors.fill: background
        anchors.topMargin: 1
        anchors.bottomMargin: -1
        radius: card.radius
        color: Theme.cardShadowColor
        visible: Theme.cardElevation > 0
    }

    Rectangle {
        id: background
        anchors.fill: parent
        radius: card.radius
        color: Theme.cardColor
    }

    // The tinted band: top corners rounded with the card, a diagonal wash
    // from the start-top corner to the end-bottom one.
    Item {
        id: band
        objectName: "sectionCardHeader"
        visible: card.tintedHeader
        width: parent.width
        height: visible ? tintedRow.implicitHeight + 2 * (card.compact ? 6 : 8) + 1 : 0

        Canvas {
            id: wash
            anchors.fill: parent
            readonly property bool mirrored: card.LayoutMirroring.enabled
            readonly property color from: Qt.tint(Theme.colors.surfaceContainerLow, card.primaryAlpha(0.14))
            readonly property color to: Qt.tint(Theme.colors.surfaceContainerHighest, card.primaryAlpha(0.05))
            onMirroredChanged: requestPaint()
            onFromChanged: requestPaint()
            onToChanged: requestPaint()
            onWidthChanged: requestPaint()
            onHeightChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                const w = width, h = height, r = Math.min(card.radius, h)
                ctx.reset()
                const gradient = mirrored ? ctx.createLinearGradient(w, 0, 0, h) : ctx.createLinearGradient(0, 0, w, h)
                gradient.addColorStop(0, from)
                gradient.addColorStop(1, to)
                ctx.fillStyle = gradient
                ctx.beginPath()
                ctx.moveTo(0, h)
                ctx.lineTo(0, r)
                ctx.arcTo(0, 0, r, 0, r)
                ctx.lineTo(w - r, 0)
                ctx.arcTo(w, 0, w, r, r)
                ctx.lineTo(w, h)
                ctx.closePath()
                ctx.fill()
            }
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.colors.outlineVariant
        }

        RowLayout {
            id: tintedRow
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: -0.5
            spacing: 0

            Rectangle {
                objectName: "sectionCardIconTile"
                Layout.preferredWidth: card.compact ? 36 : 40
                Layout.preferredHeight: card.compact ? 36 : 40
                Layout.alignment: Qt.AlignVCenter
                radius: 14
                color: Theme.colors.primaryContainer
                AppIcon {
                    anchors.centerIn: parent
                    name: card.icon
                    size: card.compact ? 20 : 24
                    color: Theme.colors.onPrimaryContainer
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.alignment: Qt.AlignVCenter
                spacing: 2
                Text {
                    objectName: "sectionCardTitle"
                    Layout.fillWidth: true
                    text: card.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: Theme.text.titleMedium.font.family
                    font.pixelSize: Theme.text.titleMedium.font.pixelSize
                    font.weight: Font.Bold
                    color: Theme.colors.onSurface
                    horizontalAlignment: Text.AlignLeft
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    objectName: "sectionCardSubtitle"
                    Layout.fillWidth: true
                    visible: card.subtitle.length > 0
                    text: card.subtitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: card.resolvedSubtitleStyle.font
                    lineHeightMode: Text.FixedHeight
                    lineHeight: card.resolvedSubtitleStyle.lineHeight
                    color: card.resolvedSubtitleColor
                    horizontalAlignment: Text.AlignLeft
                }
            }

            Loader {
                objectName: "sectionCardTrailing"
                Layout.leftMargin: 8
                Layout.alignment: Qt.AlignVCenter
                Layout.maximumWidth: Math.max(0, tintedRow.width / 2)
                active: card.tintedHeader && card.trailing !== null
                visible: active
                sourceComponent: card.trailing
            }
        }
    }

    ColumnLayout {
        id: plainHeader
        visible: !card.tintedHeader
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 4

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            AppIcon {
                name: card.icon
                size: 24
                color: Theme.colors.primary
            }
            Text {
                objectName: "sectionCardTitle"
                Layout.fillWidth: true
                text: card.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.text.titleMedium.font
                color: Theme.text.titleMedium.color
                horizontalAlignment: Text.AlignLeft
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Loader {
                objectName: "sectionCardTrailing"
                active: !card.tintedHeader && card.trailing !== null
                visible: active
                sourceComponent: card.trailing
            }
        }
        Text {
            objectName: "sectionCardSubtitle"
            Layout.fillWidth: true
            visible: card.subtitle.length > 0
            text: card.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: card.resolvedSubtitleStyle.font
            lineHeightMode: Text.FixedHeight
            lineHeight: card.resolvedSubtitleStyle.lineHeight
            color: card.resolvedSubtitleColor
            horizontalAlignment: Text.AlignLeft
        }
    }

    // The content, every child stretched to the card's inner width.
    Column {
        id: body
        objectName: "sectionCardBody"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        y: card.tintedHeader ? band.height + 12 : 16 + plainHeader.implicitHeight + 12
        spacing: 0
        onChildrenChanged: stretchChildren()
        Component.onCompleted: stretchChildren()

        function stretchChildren() {
            for (let i = 0; i < children.length; ++i) {
                const child = children[i]
                child.width = Qt.binding(function () { return body.width })
            }
        }
    }

    // The card's border, drawn over the band so the band keeps inside it.
    Rectangle {
        anchors.fill: parent
        radius: card.radius
        color: "transparent"
        border.width: 1
        border.color: Theme.cardBorderColor
    }
}
