import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta

// The layer over the whole window while the Windows player sounds an adhan:
// the logo with the adhan's title and body, a hadith on its framed card, and
// pause/resume and stop. A modal barrier that nothing dismisses keeps the
// application beneath out of reach; the layer goes when the host reports that
// no adhan is active.
Item {
    id: screen
    objectName: "adhanScreen"

    // The host of the run (AdhanPlaybackHost); tests may give their own.
    property var host: AdhanPlaybackHost

    visible: host !== null && host.active

    // The modal barrier: takes every press, wheel and hover.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: function (wheel) { wheel.accepted = true }
    }
    Keys.onPressed: function (event) { event.accepted = true }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#0B1F24" }
            GradientStop { position: 0.55; color: "#10323A" }
            GradientStop { position: 1.0; color: "#071417" }
        }
    }

    ColumnLayout {
        id: content
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.topMargin: 24
        anchors.bottomMargin: 24
        width: Math.min(760, parent.width - 32)
        spacing: 20

        RowLayout {
            Layout.fillWidth: true
            spacing: 16
            Image {
                objectName: "adhanLogo"
                Layout.preferredWidth: 64
                Layout.preferredHeight: 64
                source: "qrc:/assets/branding/logo.png"
                fillMode: Image.PreserveAspectFit
                smooth: true
                mipmap: true
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    objectName: "adhanTitle"
                    Layout.fillWidth: true
                    text: screen.host && screen.host.title.length > 0 ? screen.host.title
                                                                       : Localization.texts.text("adhanScreenDefaultTitle")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 24
                    font.weight: Font.Bold
                    color: "#F6F8F7"
                }
                Text {
                    objectName: "adhanBody"
                    Layout.fillWidth: true
                    visible: text.length > 0
                    text: screen.host ? screen.host.body : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    color: "#CFE3DE"
                }
            }
        }

        HadithCard {
            objectName: "adhanHadithCard"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: screen.host !== null && screen.host.hasHadith
            narrator: screen.host ? screen.host.narrator : ""
            arabic: screen.host ? screen.host.arabic : ""
            translation: screen.host ? screen.host.translation : ""
            source: screen.host ? screen.host.source : ""
            pattern: screen.host ? screen.host.pattern : undefined
        }
        // Without a hadith: empty space in its place.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !(screen.host !== null && screen.host.hasHadith)
        }

        Flow {
            id: buttons
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: content.width
            Layout.preferredWidth: Math.min(content.width, pauseButton.implicitWidth + stopButton.implicitWidth + spacing)
            spacing: 12
            FilledButton {
                id: pauseButton
                objectName: "adhanPauseButton"
                iconName: screen.host && screen.host.paused ? "play_arrow" : "pause"
                text: screen.host && screen.host.paused ? Localization.texts.text("adhanScreenResume")
                                                         : Localization.texts.text("adhanScreenPause")
                onClicked: screen.host.togglePause()
            }
            Button {
                id: stopButton
                objectName: "adhanStopButton"
                implicitHeight: 48
                leftPadding: 24
                rightPadding: 24
                font: Theme.text.labelLarge.font
                text: Localization.texts.text("adhanScreenStop")
                onClicked: screen.host.stop()
                contentItem: RowLayout {
                    spacing: 8
                    AppIcon { name: "stop"; size: 18; color: "#F6F8F7" }
                    Text {
                        text: stopButton.text
                        textFormat: Text.PlainText
                        font: stopButton.font
                        color: "#F6F8F7"
                    }
                }
                background: Rectangle {
                    radius: 14
                    color: stopButton.down ? "#26FFFFFF" : stopButton.hovered ? "#14FFFFFF" : "transparent"
                    border.width: 1
                    border.color: "#99E4C88A"
                }
            }
        }
    }
}
