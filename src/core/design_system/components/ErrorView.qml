import QtQuick
import Orvanta

// Information could not be loaded: the given message and a retry button.
MessageView {
    id: view

    signal retry()

    icon: "cloud_off"
    title: Localization.texts.text("errorViewTitle")
    action: Component {
        FilledButton {
            objectName: "errorRetryButton"
            iconName: "refresh"
            text: Localization.texts.text("errorViewRetry")
            onClicked: view.retry()
        }
    }
}
