import QtQuick
import QtQuick.Controls.Basic
import Orvanta

// A progress circle in the middle of the available area, announced as
// loading.
Item {
    id: view

    implicitWidth: indicator.implicitWidth + 48
    implicitHeight: indicator.implicitHeight + 48

    Item {
        objectName: "loadingLiveRegion"
        anchors.centerIn: parent
        width: indicator.width + 48
        height: indicator.height + 48
        Accessible.role: Accessible.Indicator
        Accessible.name: Localization.texts.text("loadingLabel")

        BusyIndicator {
            id: indicator
            objectName: "loadingIndicator"
            anchors.centerIn: parent
            running: view.visible
            palette.dark: Theme.colors.primary
        }
    }
}
