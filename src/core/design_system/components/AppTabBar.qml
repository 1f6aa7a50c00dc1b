import QtQuick
import Orvanta

// A row of equal tabs, each an icon and a label, the current one in the
// primary colour with an indicator under it. Laid out in the reading order
// (mirrored in Persian and Arabic).
//
//   AppTabBar {
//       tabs: [{ key: "qiblaTabCompass", icon: "explore" }, { key: "qiblaTabMap", icon: "map" }]
//       currentIndex: 1
//       onTabClicked: (index) => currentIndex = index
//   }
Item {
    id: bar
    objectName: "appTabBar"

    // {key: text key, icon: ligature name}
    property var tabs: []
    property int currentIndex: 0
    signal tabClicked(int index)

    implicitHeight: 48

    Row {
        anchors.fill: parent
        Repeater {
            model: bar.tabs
            delegate: Item {
                id: tab
                required property var modelData
                required property int index
                readonly property bool current: bar.currentIndex === index
                objectName: "tab_" + index
                width: bar.width / Math.max(1, bar.tabs.length)
                height: bar.height
                Accessible.role: Accessible.PageTab
                Accessible.name: Localization.texts.text(modelData.key)
                Accessible.selected: current
                Accessible.onPressAction: bar.tabClicked(index)
                Row {
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, tab.width - 8)
                    spacing: 6
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: tab.modelData.icon
                        size: 20
                        color: tab.current ? Theme.colors.primary : Theme.colors.onSurfaceVariant
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, tab.width - 8 - 26)
                        text: Localization.texts.text(tab.modelData.key)
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Theme.text.titleSmall.font
                        color: tab.current ? Theme.colors.primary : Theme.colors.onSurfaceVariant
                    }
                }
                Rectangle {
                    visible: tab.current
                    anchors.bottom: parent.bottom
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: parent.width * 0.6
                    height: 3
                    radius: 1.5
                    color: Theme.colors.primary
                }
                TapHandler { onTapped: bar.tabClicked(tab.index) }
            }
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: 1
        color: Theme.dividerColor
    }
}
