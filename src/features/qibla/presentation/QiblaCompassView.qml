import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// The compass tab: the qibla of the current place in degrees, minutes and
// seconds, on a dial that turns with the device's heading (north up without
// a compass), the heading or the no-compass line, the angles to the screen's
// axes and the calibration advice.
Flickable {
    id: view
    objectName: "qiblaCompassView"

    readonly property alias model: compass
    readonly property real dial: compass.dialDiameter(width)

    contentWidth: width
    contentHeight: column.implicitHeight + 32
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    ScrollBar.vertical: ScrollBar { }

    QiblaCompassModel { id: compass }

    ColumnLayout {
        id: column
        x: (view.width - width) / 2
        y: 16
        width: Math.min(view.width - 32, 560)
        spacing: 12

        Text {
            objectName: "qiblaCompassTitle"
            Layout.fillWidth: true
            text: compass.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.text.titleMedium.font
            color: Theme.colors.onSurface
        }
        Text {
            objectName: "qiblaBearing"
            Layout.fillWidth: true
            text: compass.bearingText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.text.headlineSmall.font
            color: Theme.colors.primary
        }
        // The dial is drawn the same way in every text direction.
        Item {
            id: dialBox
            objectName: "qiblaDialBox"
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: view.dial + 64
            implicitHeight: view.dial + 64
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true
            Accessible.role: Accessible.Graphic
            Accessible.name: compass.hasDirection ? compass.title + " " + compass.bearingText : compass.bearingText

            CompassDial {
                objectName: "qiblaDial"
                anchors.fill: parent
                radius: view.dial / 2
                hasHeading: compass.hasHeading
                heading: compass.heading
                hasBearing: compass.hasDirection
                bearing: compass.bearing
                fontFamily: Theme.text.bodyMedium.font.family
                north: Localization.texts.text("qiblaNorth")
                east: Localization.texts.text("qiblaEast")
                south: Localization.texts.text("qiblaSouth")
                west: Localization.texts.text("qiblaWest")
            }
            // The Kaaba on the rim at the bearing less the heading.
            KaabaMark {
                objectName: "qiblaKaabaOnRim"
                visible: compass.hasDirection
                readonly property real angle: (compass.bearing - (compass.hasHeading ? compass.heading : 0) - 90) * Math.PI / 180
                width: 42
                height: 42
                x: dialBox.width / 2 + (view.dial / 2 + 4) * Math.cos(angle) - 21
                y: dialBox.height / 2 + (view.dial / 2 + 4) * Math.sin(angle) - 21
                Accessible.role: Accessible.Graphic
                Accessible.name: Localization.texts.text("qiblaKaaba")
            }
        }
        Text {
            objectName: "qiblaHeading"
            Layout.fillWidth: true
            text: compass.headingText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.text.bodyMedium.font
            color: Theme.colors.onSurfaceVariant
        }
        Repeater {
            model: compass.hasDirection ? [{ key: "qiblaVerticalAngle", value: compass.verticalAngle },
                                           { key: "qiblaHorizontalAngle", value: compass.horizontalAngle }] : []
            delegate: RowLayout {
                required property var modelData
                required property int index
                objectName: "qiblaAngleLine" + index
                Layout.fillWidth: true
                spacing: 8
                Text {
                    Layout.fillWidth: true
                    text: Localization.texts.text(parent.modelData.key)
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.text.bodyMedium.font
                    color: Theme.colors.onSurface
                }
                Text {
                    text: parent.modelData.value
                    textFormat: Text.PlainText
                    font: Theme.text.titleMedium.font
                    color: Theme.colors.onSurface
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: advice.implicitHeight + 32
            radius: Theme.cardRadius
            color: Theme.cardColor
            border.width: 1
            border.color: Theme.cardBorderColor
            ColumnLayout {
                id: advice
                anchors.fill: parent
                anchors.margins: 16
                spacing: 8
                Text {
                    Layout.fillWidth: true
                    text: Localization.texts.text("qiblaCalibration")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.text.bodyMedium.font
                    color: Theme.colors.onSurface
                }
                Text {
                    Layout.fillWidth: true
                    text: Localization.texts.text("qiblaMagneticNote")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.text.bodySmall.font
                    color: Theme.colors.onSurfaceVariant
                }
            }
        }
    }
}
